#pragma once
// The renderer as a world system: owns the window and GL context (windowed or
// headless), keeps lists of what draws, and each frame draws every enabled
// camera in depth order (render-texture cameras first), applies the colour
// grading, draws overlays (the UI) on top and presents. The finished picture
// stays in an offscreen frame so SaveScreenshot can read it after the frame.
// Headless, one finished frame may still be rasterising while the next is
// simulated and handed over (a software driver rasterises on its own threads);
// no more than that, so the driver's queue stays short.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DynamicBatch.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;

class RenderSystem : public WorldSystem {
public:
    // Overlays draw in pixels of the frame, y up from the bottom left.
    using Overlay = std::function<void(DynamicBatch& batch, int width, int height)>;

    explicit RenderSystem(const WindowOptions& options = {});
    ~RenderSystem() override;

    // False when no GL context could be made (error() says why); the world then
    // runs without pictures.
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    Window& window() { return *window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The program may pump events itself (set false) and call HandleWindowEvent.
    bool pumpEvents = true;

    void BeginFrame() override;
    void Render() override;
    void OnComponentAdded(Component& component) override;
    // Uploads what the new scene can show (engine/render/SceneUpload.h).
    void OnSceneLoaded(int buildIndex) override;

    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // The last finished frame, as a texture or a PNG file; false with a logged error.
    Texture2DPtr CaptureFrame() const;
    bool SaveScreenshot(const std::string& path) const;
    const FrameStats& lastFrameStats() const { return stats_; }
    // Every camera the world has made (some may be gone), in the order they came.
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }

    // Window events: resize, focus, minimise and quit reach the world.
    void HandleWindowEvent(const void* sdlEvent);

private:
    void trackExisting();
    void ensureFrameTargets();
    void drawCamera(Camera& camera);
    void drawOverlays(unsigned targetFbo);
    void present(unsigned finalFbo);
    void renderWithoutGl();

    std::unique_ptr<Window> window_;
    bool ready_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<ScenePass> pass_;
    SceneLists lists_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Component>> gradings_;
    std::vector<Camera*> frameCameras_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlay_ = 1;
    bool paused_ = false;
    std::uint64_t frames_ = 0;
    FrameStats stats_;

    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    void resizeTarget(Target& t, bool withDepth);
    void freeTarget(Target& t);
    Target scene_, graded_;
    unsigned lastFinalFbo_ = 0;
    // Headless: the previous frame's end, waited for once this frame is handed over.
    void* inFlight_ = nullptr;  // a GLsync
    void waitForPreviousFrame();
};

}  // namespace engine
