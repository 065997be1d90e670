/*
 * Points the body and controller references at the given car's components, or clears both when
 * handed null.
 */
#include "game/drive/ExampleScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

void ExampleScene::SetCar(engine::GameObject* carObject) {
    rigid = carObject ? carObject->GetComponent<engine::Rigidbody>() : nullptr;
    car = carObject ? carObject->GetComponent<engine::RCC_CarControllerV3>() : nullptr;
}
