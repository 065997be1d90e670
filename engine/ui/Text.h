#pragma once
// A label: DejaVu Sans at fontSize canvas units, rasterised at the screen's
// pixel size so it stays crisp at any window size.
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Reads <b> and <color=...> tags (engine/ui/RichText.h) on a single line
    // (drawn without the outline).
    bool richText = false;
    // A dark rim round every letter, so the label reads over bright and dark
    // ground alike (canvas units; 0: none).
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.85f};

    void Paint(DynamicBatch& batch, const UiRect& rect, float scale, float alpha) override;
    // The text's size in canvas units (its preferred size).
    Vec2 preferredSize(float wrapWidth = 0) const;

private:
    void paintRich(DynamicBatch& batch, const UiRect& rect, TextStyle style, float alpha) const;
};

}  // namespace engine::ui
