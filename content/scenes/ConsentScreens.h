#pragma once
// The screens of the consent and click-lock managers: the click lock's blocker
// with its skip button (on the persistent start object, over every scene), and
// the menu's privacy-options button.
#include "engine/core/Ref.h"

class ClickLockManager;
namespace engine {
class Transform;
}

namespace scenes {

void BuildClickLockScreen(ClickLockManager& manager);
// A small button in a corner of the menu's main screen, shown only while the consent
// SDK says the privacy options must be offered.
void BuildPrivacyOptionsButton(engine::Transform& mainScreen);

}  // namespace scenes
