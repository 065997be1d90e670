#pragma once
// The paint tool panel: the decal tool (0), the brush tool (1) and the repaint
// tools (2), each with its own controls; the mode label; the size and rotation
// sliders. Painting opens with the decal tool.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui
class TexturePainter;

class GUIManager : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<engine::ui::Text> guiTextMode;
    engine::Ref<engine::ui::Slider> sizeSlider;  // the size slider in use
    engine::Ref<engine::ui::Slider> sizeDecal, sizePoint, rotation;
    engine::Ref<TexturePainter> painter;
    std::vector<ObjectRef> packPaint, packDecal, packRepainter;
    int nMode = 1;
    int curMode = 1;

    void Start() override;

    void nextMode();
    void prevMode();
    void paintMode();
    void decalMode();
    void repainterMode();
    void SetBrushMode(int newMode);
    void SetBrushModeArs();
    void UpdateSizeSlider();
    void UpdateRotationSlider();

    // "<b>Mode:</b><color=" + colour + ">" + name + "</color>".
    static std::string ModeLabel(const char* colour, const char* name);

private:
    void showMode(int mode);
    void label(const char* colour, const char* name);
    void showPacks(bool paint, bool decal, bool repaint);
    void applySize();
};
