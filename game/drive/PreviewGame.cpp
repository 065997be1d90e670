/*
 * Ends the intro. The driver choices store Config::isMan first, since UseChosenDriver comes right
 * after it, then go on to Skip, which records the preview as seen, opens the game or the tutorial
 * and removes this component.
 */
#include "game/drive/PreviewGame.h"

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/drive/SelectCar.h"
#include "game/drive/StuntTutorial.h"

void PreviewGame::selectMan() {
    Config::isMan = true;
    if (moveon) moveon->UseChosenDriver();
    Skip();
}

void PreviewGame::selectGirl() {
    Config::isMan = false;
    if (moveon) moveon->UseChosenDriver();
    Skip();
}

void PreviewGame::Skip() {
    bool tutorialDone = engine::PlayerPrefs::HasKey(Keys::Tutorial);
    if (preview) preview->SetActive(false);
    // With the tutorial still to do, the game screen stays off and is passed to the tutorial
    // below.
    if (tutorialDone && game) game->SetActive(true);
    engine::PlayerPrefs::SetInt(Keys::skip, 1);
    Config::wasPreview = true;
    if (firstPreview) engine::Destroy(firstPreview.get());
    if (nextPreview) engine::Destroy(nextPreview.get());
    if (!tutorialDone) {
        tutorial = engine::Resources::Instantiate("Tutorial");
        // The tutorial brings the game screen back when it is done.
        if (tutorial)
            if (auto* t = tutorial->GetComponent<StuntTutorial>()) t->game = game;
    }
    // Time runs at normal speed from here, whichever screen comes next.
    engine::Time::setTimeScale(1);
    engine::Destroy(this);
}
