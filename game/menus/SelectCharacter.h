#pragma once
// Puts the chosen driver (Config.isMan) in the garage: shows the man or the
// woman, hands them the garage's car trigger, and lets the on-foot camera and
// the blob shadow follow them. Runs when the garage starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SelectCharacter : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef Man, Girl;
    // The garage's car trigger; it becomes a child of the driver, so it goes where they go.
    ObjectRef checkCar;
    // The on-foot camera and the blob shadow: each follows the driver through its FollowTarget.
    ObjectRef cam, shadow;
    ObjectRef selected;

    void Start() override;
};
