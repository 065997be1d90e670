#pragma once
// The menu's exit confirmation: opened by the back key on the main screen, with
// resume, rate and quit buttons and two tall cross-promotion pictures.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PreCloseScreen;

namespace scenes {

// Build it before the menu controller: the exit screen reads the back key first, so a key
// that closes another screen of the menu does not open it as well. Its `menu` (the main
// screen) is set once that exists.
PreCloseScreen* BuildExitScreen();

}  // namespace scenes
