#pragma once
// The pop of a label that changes (the drift multiplier): Play() makes it
// jump to `peakScale` and settle back to its size over `length` seconds.
#include "engine/core/Component.h"

class LabelPop : public engine::Component {
public:
    float peakScale = 1.6f;
    float length = 0.3f;  // s

    // Starts the pop again from its peak.
    void Play();
    bool isPlaying() const { return left_ > 0; }
    void Update() override;

private:
    float left_ = 0;
};
