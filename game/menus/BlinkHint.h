#pragma once
// A short pulse of an object's size that draws the eye to it (the garage's
// buy button). Play starts it again; the object keeps its own scale at rest.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BlinkHint : public engine::Component {
public:
    float duration = 0.6f;    // scaled seconds
    float amplitude = 0.12f;  // the largest growth, as a share of the size at rest

    void Play();
    bool isPlaying() const { return left_ > 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vec3 rest_{1, 1, 1};
    float left_ = 0;
};
