/*
 * Measures the screen whenever the element is enabled and applies the result at once, by position
 * or by visibility.
 */
#include "game/consent/ScreenCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void ScreenCheck::Awake() {
    // Replaces whatever wide x the level data gave; the square x in posx[1] stays as configured.
    if (positoChange) posx[0] = 11;
}

void ScreenCheck::OnEnable() {
    screenSize = {static_cast<float>(engine::Screen::width()),
                  static_cast<float>(engine::Screen::height())};
    consta = screenSize.x / screenSize.y;
    // For example, 1440 x 1080 gives 1.33 and is square, while 1920 x 1080 gives 1.78 and is not.
    if (consta < kSquareBelow) square = true;
    if (positoChange) {
        float x = square ? posx[1] : posx[0];
        // A UI element is placed by its rectangle; anything else by its transform.
        if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
            rect->anchoredPosition.x = x;
        } else {
            engine::Vec3 p = transform().localPosition();
            transform().setLocalPosition({x, p.y, p.z});
        }
        return;
    }
    if (windowsLoading[0]) windowsLoading[0]->SetActive(!square);
    if (windowsLoading[1]) windowsLoading[1]->SetActive(square);
}
