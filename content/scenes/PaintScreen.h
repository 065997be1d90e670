#pragma once
// The garage's paint screen: the paint controller (made first in the menu
// scene, since it may clear the store when it is created), the canvas it
// paints on (base quad, marks, cursor and the canvas camera, far from the
// garage), the paint camera round the car, and the tool panel with its own
// canvas. PAINT on the customisation panel opens it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ImageSaver;
class TexturePainter;
class GUIManager;

namespace scenes {

struct MenuController;
struct Garage;
struct CarSelection;
struct CarEditors;

// The paint controller alone, before anything else of the scene reads the store.
engine::Ref<ImageSaver> BuildPaintController();

struct PaintScreen {
    engine::Ref<ImageSaver> saver;
    engine::Ref<TexturePainter> painter;
    engine::Ref<GUIManager> tools;
    engine::Ref<engine::GameObject> allPaint, paintCam;
};
PaintScreen BuildPaintScreen(ImageSaver& saver, const MenuController& controller,
                             const Garage& garage, const CarSelection& cars,
                             const CarEditors& editors);

}  // namespace scenes
