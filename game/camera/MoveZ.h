#pragma once
// One shot of a chain of cinematic camera moves: it glides towards its own
// position with one axis replaced by `goal` (goalX, goalY or goalZ; the last
// set wins), and within changeNext of that point hides itself and shows the
// next shot. Disabled, it goes back to where it was first enabled.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MoveZ : public engine::Component {
public:
    float speed = 1;  // s of smoothing
    float goal = 0;
    float changeNext = 0.5f;  // m
    bool goalX = false, goalY = false, goalZ = true;
    engine::Vec3 savedPos;
    engine::Ref<engine::GameObject> NextCam;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::Vec3 goalPoint() const;

private:
    engine::Vec3 velocity_;
    bool saved_ = false;
};
