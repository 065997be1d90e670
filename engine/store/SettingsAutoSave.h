#pragma once
// Puts the settings on disk as the game goes, so a crash or a kill loses at most
// the last second: after every frame in which something changed (at most one
// save a second), and at once when the app is paused or minimised, loses focus,
// quits, or the object goes away. The program keeps one on a persistent object;
// it saves the store that PlayerPrefs uses.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class SettingsAutoSave : public Component {
public:
    // Seconds on a steady clock (real time, whatever the frame time); tests set their own.
    std::function<double()> clock;

    void Awake() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void SaveNow();
};

}  // namespace engine
