/*
 * Each LateUpdate turns the distance from car to main camera into a level with LevelFor, and Show
 * applies it to the renderers and mesh filters. The current level feeds back into LevelFor,
 * because it decides whether a boundary is tested with or without the hysteresis. The camera
 * lookup is shared by the cars through function statics.
 */
#include "content/cars/CarDetail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace content {

namespace {

// The main camera's position, looked up once a frame for every car.
bool MainCameraPosition(engine::Vec3& out) {
    // Starts at the largest value, so the first call does the lookup even at frame 0.
    static std::uint64_t frame = ~std::uint64_t(0);
    static bool found = false;
    static engine::Vec3 position;
    if (engine::Time::frameCount() != frame) {
        frame = engine::Time::frameCount();
        engine::Camera* cam = engine::Camera::main();
        found = cam != nullptr;
        if (cam) position = cam->transform().position();
    }
    out = position;
    return found;
}

}  // namespace

CarDetail::Level CarDetail::LevelFor(float d) const {
    // With the defaults, a car at 43 m stays Coarse if it was Coarse (43 > 45 - 4), and stays Full
    // if it was Full (43 is not past 45).
    auto past = [&](float edge, bool wasBeyond) {
        return wasBeyond ? d > edge - hysteresis : d > edge;
    };
    if (past(hiddenFrom, level_ == Level::Hidden)) return Level::Hidden;
    if (past(farFrom, level_ == Level::Far || level_ == Level::Hidden)) return Level::Far;
    if (past(coarseFrom, level_ != Level::Full)) return Level::Coarse;
    return Level::Full;
}

void CarDetail::Show(Level level) {
    if (level == level_) return;
    const bool leavingFull = level_ == Level::Full;
    level_ = level;
    for (auto& ref : renderers)
        if (engine::MeshRenderer* r = ref.get()) r->setEnabled(level != Level::Hidden);
    if (level == Level::Hidden) return;
    for (Part& p : parts) {
        engine::MeshFilter* f = p.filter.get();
        if (!f) continue;
        // What the full level shows may have been swapped (a rim model): keep it.
        if (leavingFull) p.full = f->mesh;
        f->mesh = level == Level::Full ? p.full : level == Level::Coarse ? p.coarse : p.far;
    }
}

void CarDetail::LateUpdate() {
    engine::Vec3 eye;
    // Without a main camera the car keeps the level it has.
    if (!MainCameraPosition(eye)) return;
    Show(LevelFor(engine::Distance(eye, transform().position())));
}

}  // namespace content
