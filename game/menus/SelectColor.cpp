#include "game/menus/SelectColor.h"

#include "engine/ui/Graphic.h"

engine::Ref<engine::ui::Graphic> SelectColor::cubio;
engine::Color SelectColor::col = engine::Color::white();

void SelectColor::Awake() {
    cubio = cubion;
}

void SelectColor::Update() {
    // Each picker on show publishes its own colour: the garage has more than one.
    if (cubion)
        col = cubion->color;
    else if (cubio)
        col = cubio->color;
}

void SelectColor::ResetStatics() {
    cubio = nullptr;
    col = engine::Color::white();
}
