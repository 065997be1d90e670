/*
 * Keeps the active on-screen set, the scheme flags, the mobile input's mode and the nitro button's
 * place in step with one scheme number. Start takes that number from the input, and ChangeControls
 * advances it and applies the new scheme.
 */
#include "game/hud/changeControls.h"

#include "engine/ui/RectTransform.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/core/Config.h"

using engine::GameObject;

void changeControls::Start() {
    // The nitro button belongs to the nitro's own panel; found by name when not given.
    if (!nitro)
        if (GameObject* button = GameObject::Find("Nitro"))
            nitro = button->GetComponent<engine::ui::RectTransform>();
    // Without a mobile input the scheme falls back to the buttons.
    controlsType = controls ? controls->controlsType : 0;
    if (controlsType == 1) {
        show(tiltControls.get());
        controlTilit = true;
        controlWheel = false;
        if (controls) controls->setAccelControls();
    } else if (controlsType == 0) {
        show(butControls.get());
        controlTilit = controlWheel = false;
        if (controls) controls->setButtonsControls();
    } else if (controlsType == 2) {
        show(wheelControls.get());
        controlWheel = true;
        if (controls) controls->setWheelControls();
        // The wheel is the one scheme that moves the nitro at start; for the others it stays where
        // the scene placed it.
        wheelNitro();
    }
}

void changeControls::ChangeControls() {
    controlsType = (controlsType + 1) % 3;
    // The remainder keeps the sign of its left side: a type of -5 would give -1, which this turns
    // into buttons.
    if (controlsType < 0) controlsType = 0;
    if (controlsType == 1) {
        show(tiltControls.get());
        controlTilit = true;
        controlWheel = false;
        if (controls) controls->setAccelControls();
        normNitro();
    } else if (controlsType == 2) {
        show(wheelControls.get());
        controlTilit = false;
        controlWheel = true;
        if (controls) controls->setWheelControls();
        wheelNitro();
    } else {
        show(butControls.get());
        controlTilit = controlWheel = false;
        if (controls) controls->setButtonsControls();
        // Buttons follow the wheel in the cycle, so the nitro has to be brought back from its
        // wheel place here.
        normNitro();
    }
}

void changeControls::wheelNitro() {
    // Outside free ride the nitro button is left alone.
    if (Config::freeRide) moveTo(nitro.get(), pos2.get());
}

void changeControls::normNitro() {
    if (Config::freeRide) moveTo(nitro.get(), pos1.get());
}

void changeControls::wheelNitroGo() {
    wheelNitro();
}

void changeControls::show(GameObject* shown) {
    // One pass both shows and hides, by comparing pointers. Unset sets are skipped, and a null
    // argument hides those that exist.
    for (GameObject* set : {tiltControls.get(), butControls.get(), wheelControls.get()})
        if (set) set->SetActive(set == shown);
}

void changeControls::moveTo(engine::ui::RectTransform* button,
                            const engine::ui::RectTransform* place) {
    if (!button || !place) return;
    // The anchors are copied along with the position because anchoredPosition is measured from
    // them; alone it would land elsewhere whenever the two anchors differ.
    button->anchorMin = place->anchorMin;
    button->anchorMax = place->anchorMax;
    button->anchoredPosition = place->anchoredPosition;
}
