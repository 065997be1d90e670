#pragma once
// The rider of a two-wheeler: while this controller is on, the seated rider
// shows and the vehicle answers its controls; switched off (thrown, or nobody
// on it) the seated rider hides and the vehicle's control stops.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BikeController;

class BikeRider : public engine::Component {
public:
    engine::Ref<BikeController> vehicle;
    engine::Ref<engine::GameObject> seated;  // the rider's figure on the seat

    void OnEnable() override;
    void OnDisable() override;
};
