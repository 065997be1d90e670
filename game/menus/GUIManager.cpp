/*
 * Switches a painting panel between three tools and passes slider values to the painter. nextMode
 * and prevMode move curMode round 0, 1, 2, and showMode hands over to the tool's method, which
 * sets the brush mode, the label, the visible controls and, except for repaint, the slider that
 * applySize reads. SetBrushModeArs is a separate two-way switch that keeps its own state in nMode.
 */
#include "game/menus/GUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Show.h"
#include "game/menus/TexturePainter.h"

std::string GUIManager::ModeLabel(const char* colour, const char* name) {
    return std::string("<b>Mode:</b><color=") + colour + ">" + name + "</color>";
}

// Stepping back from 1 gives (1 + 2) % 3 = 0, so the decal tool is set up by the same path as a
// later step.
void GUIManager::Start() {
    nMode = 1;
    curMode = 1;
    prevMode();
}

void GUIManager::label(const char* colour, const char* name) {
    if (guiTextMode) guiTextMode->text = ModeLabel(colour, name);
}

void GUIManager::showPacks(bool paint, bool decal, bool repaint) {
    // Off first, then on: a control two tools share stays shown for either.
    for (bool on : {false, true}) {
        for (const ObjectRef& o : packDecal)
            if (decal == on) Show(o, on);
        for (const ObjectRef& o : packRepainter)
            if (repaint == on) Show(o, on);
        for (const ObjectRef& o : packPaint)
            if (paint == on) Show(o, on);
    }
}

void GUIManager::applySize() {
    if (painter && sizeSlider) painter->SetBrushSize(sizeSlider->value());
}

void GUIManager::showMode(int mode) {
    if (mode == 0) decalMode();
    if (mode == 1) paintMode();
    if (mode == 2) repainterMode();
}

void GUIManager::nextMode() {
    if (TexturePainter::paintNow) return;
    curMode = (curMode + 1) % 3;
    showMode(curMode);
}

void GUIManager::prevMode() {
    if (TexturePainter::paintNow) return;
    // Adding 2 steps back by one without going negative: 0 becomes 2, 2 becomes 1.
    curMode = (curMode + 2) % 3;
    showMode(curMode);
}

void GUIManager::paintMode() {
    if (painter) painter->SetBrushMode(Painter_BrushMode::PAINT);
    label("orange", "PAINT");
    showPacks(true, false, false);
    // sizeSlider must change before applySize, which would otherwise send the other tool's size to
    // the brush.
    sizeSlider = sizePoint;
    applySize();
}

void GUIManager::decalMode() {
    if (painter) painter->SetBrushMode(Painter_BrushMode::DECAL);
    label("purple", "DECAL");
    showPacks(false, true, false);
    sizeSlider = sizeDecal;
    applySize();
}

// Leaves sizeSlider as it was, so a later UpdateSizeSlider still reads the previous tool's slider.
void GUIManager::repainterMode() {
    if (painter) painter->SetBrushMode(Painter_BrushMode::REPAINT);
    label("white", "REPAINT");
    showPacks(false, false, true);
}

void GUIManager::SetBrushMode(int newMode) {
    bool paint = newMode != 0;
    label(paint ? "orange" : "purple", paint ? "PAINT" : "DECAL");
    if (painter) painter->SetBrushMode(paint ? Painter_BrushMode::PAINT : Painter_BrushMode::DECAL);
}

void GUIManager::SetBrushModeArs() {
    // Turns 1 into 0 and anything else into 1; curMode and the control packs are not touched.
    nMode = nMode == 1 ? 0 : 1;
    bool brush = nMode == 1;
    if (sizePoint) Show(ObjectRef(&sizePoint->gameObject()), brush);
    if (sizeDecal) Show(ObjectRef(&sizeDecal->gameObject()), !brush);
    sizeSlider = brush ? sizePoint : sizeDecal;
    applySize();
    SetBrushMode(nMode);
}

void GUIManager::UpdateSizeSlider() {
    applySize();
}

void GUIManager::UpdateRotationSlider() {
    if (painter && rotation) painter->setBrushRotation(rotation->value());
}
