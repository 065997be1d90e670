#pragma once
// The exit confirmation of the main menu: the back key (Escape on the desktop)
// on the main screen opens it, with rate and quit buttons and the tall
// cross-promotion pictures in place of the square ones and the banner; the
// back key again, or the resume button, closes it and gives both back. It must
// read the key before the menu does (its component made first): a back key that
// closes another screen of the menu finds the main screen still hidden here.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PreCloseScreen : public engine::Component {
public:
    // The back key of the platform; Escape on the desktop.
    static constexpr const char* kBackKey = "escape";

    std::string rateUrl;
    engine::Ref<engine::GameObject> PreClose;
    static bool isPreclose;
    static bool isWaitAd;
    // When false, closing the screen also sets the time scale to 1.
    bool psCheck = false;
    // The main menu's main screen: the exit screen opens only from there.
    engine::Ref<engine::GameObject> menu;
    bool isbaner = false;

    void Update() override;
    void OnDestroy() override;

    void Resume();
    void rateClick();
    void Quito();

    // The class-level flags of a fresh run (tests start several runs).
    static void ResetStatics();

private:
    void Open();
    void Close();
};
