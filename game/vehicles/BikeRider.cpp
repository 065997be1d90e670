/*
 * Switching this component on or off is what gives the vehicle its control or takes it.
 */
#include "game/vehicles/BikeRider.h"

#include "game/vehicles/BikeController.h"

void BikeRider::OnEnable() {
    if (seated) seated->SetActive(true);
    if (vehicle) vehicle->canControl = true;
}

void BikeRider::OnDisable() {
    if (seated) seated->SetActive(false);
    if (vehicle) vehicle->ForceStopControl();
}
