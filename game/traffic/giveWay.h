#pragma once
// A give-way trigger: the first thing through it moves it aside and lets the
// traffic control it holds go.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class giveWay : public engine::Component {
public:
    engine::Ref<engine::GameObject> trafficControl;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool done_ = false;
};
