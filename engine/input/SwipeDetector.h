#pragma once
// The swipe recogniser as a component: put it on a scene object (the driving
// scene names it "SwipeController"), and listeners register their callback.
#include "engine/core/Component.h"
#include "engine/input/SwipeRecognizer.h"

namespace engine {

class SwipeDetector : public Component {
public:
    void SetCallback(SwipeRecognizer::Callback callback) {
        recognizer_.SetCallback(std::move(callback));
    }
    SwipeRecognizer& recognizer() { return recognizer_; }
    bool swipeInProgress() const { return recognizer_.swipeInProgress(); }

    void Update() override;

private:
    SwipeRecognizer recognizer_;
};

}  // namespace engine
