#pragma once
// Pages a screen with a sideways swipe: a finger that travels left calls
// onNext, right calls onPrevious (the content follows the finger). It listens
// only while its object is shown; a swipe that starts on a button is left to
// the button.
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/SwipeRecognizer.h"

class SwipePager : public engine::Component {
public:
    std::function<void()> onNext, onPrevious;

    void OnEnable() override;
    void Update() override;

private:
    engine::SwipeRecognizer recognizer_;
    bool startedOnUi_ = false;
};
