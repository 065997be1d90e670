#pragma once
// A colour picker: a field of hue (across) and saturation (up) next to a bar
// of value (up). Dragging in either sets the colour; the preview graphic takes
// it and onColorChanged reports it. Build it as a widget whose children are
// the field and the bar (raw images) with a marker graphic inside each; it
// makes their pictures itself.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ColorPicker : public Selectable {
public:
    Ref<RawImage> field;
    Ref<RawImage> valueBar;
    Ref<Graphic> fieldMarker, valueMarker;
    Ref<Graphic> preview;
    UiEvent<Color> onColorChanged;

    Color color() const { return HsvToRgb(hue_, saturation_, value_); }
    float hue() const { return hue_; }
    float saturation() const { return saturation_; }
    float value() const { return value_; }
    // Shows a colour without reporting it (the colour a panel opens with).
    void setColor(Color c);
    // Hue, saturation and value in 0..1 (hue wraps); reports the new colour.
    void SetHsv(float h, float s, float v);

    // h, s, v in 0..1; the colour is opaque.
    static Color HsvToRgb(float h, float s, float v);
    // The same colour as hue, saturation and value; a grey keeps hue 0.
    static void RgbToHsv(Color c, float& h, float& s, float& v);

    void Awake() override;
    void Start() override;
    void OnPointerDown(Vec2 point) override;
    void OnPointerUp(Vec2 point) override;
    void OnDrag(Vec2 point) override;

private:
    enum class Part { None, Field, Bar };
    void refresh();
    static bool over(const Ref<RawImage>& image, Vec2 point, UiRect& rect);

    float hue_ = 0, saturation_ = 0, value_ = 1;
    Part dragging_ = Part::None;
};

}  // namespace engine::ui
