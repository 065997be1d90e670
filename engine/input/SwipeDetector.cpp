/*
 * Update hands the InputSystem's current touches to the recogniser, if a system exists.
 */
#include "engine/input/SwipeDetector.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

void SwipeDetector::Update() {
    if (InputSystem* input = Input::system()) recognizer_.Feed(input->touches());
}

}  // namespace engine
