/*
 * Runs the picture side of a frame: BeginFrame takes in window events and the size, and Render
 * draws the enabled cameras, applies at most one grading, draws the overlays and presents.
 * OnComponentAdded files components into typed lists that Render works from. Cameras without a
 * target texture draw into scene_, a grading that changes the picture writes its result to
 * graded_, and overlays and present then use whichever of the two came last. Without ready_ there
 * is no GL drawing, and Render only fills the cameras' target textures with a flat colour.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/PngCodec.h"
#include "engine/render/SceneUpload.h"
#include "engine/render/Screen.h"

namespace engine {

RenderSystem::RenderSystem(const WindowOptions& options)
    : window_(std::make_unique<Window>(options)) {
    width_ = options.width;
    height_ = options.height;
    if (!window_->ok()) {
        error_ = window_->error();
        Debug::LogError("Renderer: no picture (" + error_ + ")");
        trackExisting();
        return;
    }
    pass_ = std::make_unique<ScenePass>();
    if (!pass_->Init()) {
        error_ = "shaders did not build";
        return;
    }
    ready_ = true;
    trackExisting();
    window_->drawableSize(width_, height_);
    Screen::setSize(width_, height_);
}

// The fence, the targets and the pass belong to the GL context, so they go here, before window_ is
// destroyed with the other members.
RenderSystem::~RenderSystem() {
    if (ready_ && inFlight_ && gpu::contextAlive()) glDeleteSync(static_cast<GLsync>(inFlight_));
    if (ready_) {
        freeTarget(scene_);
        freeTarget(graded_);
    }
    pass_.reset();
}

// Takes components whether or not they are enabled; Render checks cameras and gradings for that
// each frame. The first matching type wins, and a component of no listed type is ignored.
void RenderSystem::OnComponentAdded(Component& c) {
    if (auto* f = dynamic_cast<MeshFilter*>(&c)) lists_.meshes.push_back({f, nullptr, &f->gameObject()});
    else if (auto* cam = dynamic_cast<Camera*>(&c)) cameras_.push_back(cam);
    else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(&c)) lists_.skinned.push_back(s);
    else if (auto* sp = dynamic_cast<SpriteRenderer*>(&c)) lists_.sprites.push_back(sp);
    else if (auto* t = dynamic_cast<TextMesh*>(&c)) lists_.texts.push_back(t);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) lists_.particles.push_back(p);
    else if (auto* l = dynamic_cast<Light*>(&c)) lists_.lights.push_back(l);
    else if (auto* g = dynamic_cast<LODGroup*>(&c)) lists_.lodGroups.push_back(g);
    else if (dynamic_cast<ColorGrading*>(&c)) gradings_.push_back(&c);
}

void RenderSystem::OnSceneLoaded(int) {
    if (ready_) UploadSceneResources(lists_, pass_->meshes());
}

// Objects built before the system was added still draw.
void RenderSystem::trackExisting() {
    if (!World::exists()) return;
    for (GameObject* go : World::current().AllObjects())
        for (auto& c : go->components()) OnComponentAdded(*c);
}

void RenderSystem::BeginFrame() {
    if (pumpEvents) window_->PollEvents([this](const SDL_Event& e) { HandleWindowEvent(&e); });
    // Read after the events, so a resize they bring counts for this frame and HandleWindowEvent
    // needs no case for it.
    if (ready_) window_->drawableSize(width_, height_);
    Screen::setSize(width_, height_);
}

void RenderSystem::HandleWindowEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (!World::exists()) return;
    World& world = World::current();
    if (e.type == SDL_QUIT) {
        world.RequestQuit();
        return;
    }
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: world.SendFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused_) world.SendPause(paused_ = true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // paused_ keeps the messages paired: maximising a window that was never minimised
            // sends no resume.
            if (paused_) world.SendPause(paused_ = false);
            break;
        default: break;
    }
}

int RenderSystem::AddOverlay(Overlay overlay) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a newer overlay.
    overlays_.emplace_back(nextOverlay_, std::move(overlay));
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](auto& o) { return o.first == id; });
}

void RenderSystem::freeTarget(Target& t) {
    if (!gpu::contextAlive()) return;
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

void RenderSystem::resizeTarget(Target& t, bool withDepth) {
    // Asked for again in each frame that needs the target, so the GL objects are kept until the
    // frame's size changes.
    if (t.fbo && t.width == width_ && t.height == height_) return;
    freeTarget(t);
    t.width = width_;
    t.height = height_;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gpu::ApplySampling(int(FilterMode::Point), int(WrapMode::Clamp));
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

void RenderSystem::ensureFrameTargets() { resizeTarget(scene_, true); }

// With no context RenderTexture::ReadBack returns its CPU pixels, so its readers get the camera's
// background colour.
void RenderSystem::renderWithoutGl() {
    for (auto& ref : cameras_)
        if (Camera* cam = ref.get(); cam && cam->isActiveAndEnabled() && cam->targetTexture)
            cam->targetTexture->FillCpu(cam->backgroundColor);
}

void RenderSystem::drawCamera(Camera& camera) {
    int tw = width_, th = height_;
    if (camera.targetTexture) {
        camera.targetTexture->BindForDrawing();
        tw = camera.targetTexture->width();
        th = camera.targetTexture->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    }
    const ViewportRect& r = camera.rect;
    // Both edges are rounded rather than the width, so neighbouring views share an edge: on 801
    // pixels the left half spans 0 to 401 and the right half 401 to 801.
    int x0 = std::clamp(int(r.x * tw + 0.5f), 0, tw), y0 = std::clamp(int(r.y * th + 0.5f), 0, th);
    int x1 = std::clamp(int((r.x + r.width) * tw + 0.5f), 0, tw);
    int y1 = std::clamp(int((r.y + r.height) * th + 0.5f), 0, th);
    // A view without pixels is neither drawn nor counted in the stats.
    if (x1 <= x0 || y1 <= y0) return;
    pass_->Draw(camera, lists_, x0, y0, x1 - x0, y1 - y0, stats_);
    ++stats_.cameras;
}

void RenderSystem::Render() {
    // Dead cameras and gradings are skipped by the loops below, so clearing them out every 256
    // frames is enough.
    if (++frames_ % 256 == 0) {
        lists_.Compact();
        std::erase_if(cameras_, [](auto& c) { return !c; });
        std::erase_if(gradings_, [](auto& c) { return !c; });
        if (ready_) pass_->meshes().Sweep();
    }
    if (!ready_) {
        renderWithoutGl();
        return;
    }
    stats_ = {};
    const double started = Time::threadCpuSeconds();
    ensureFrameTargets();
    frameCameras_.clear();
    for (auto& ref : cameras_)
        if (Camera* cam = ref.get(); cam && cam->isActiveAndEnabled()) frameCameras_.push_back(cam);
    // Render-texture cameras first, so screen cameras can show their pictures.
    std::stable_sort(frameCameras_.begin(), frameCameras_.end(), [](Camera* a, Camera* b) {
        bool at = bool(a->targetTexture), bt = bool(b->targetTexture);
        // A render-texture camera at depth 5 still draws before a screen camera at depth -1.
        // Within a group lower depths come first, and the stable sort keeps equal depths in the
        // order the cameras were added.
        if (at != bt) return at;
        return a->depth < b->depth;
    });
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, width_, height_);
    // glClear leaves the depth buffer untouched while depth writes are off, so they are switched
    // on first. The black stays wherever no camera's view reaches.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : frameCameras_) drawCamera(*cam);

    unsigned finalFbo = scene_.fbo;
    for (auto& ref : gradings_) {
        // gradings_ holds only what OnComponentAdded matched as ColorGrading, which makes this
        // cast valid.
        auto* grading = static_cast<ColorGrading*>(ref.get());
        if (!grading || !grading->isActiveAndEnabled()) continue;
        // A neutral grading costs no full-screen pass, yet it still ends the loop: the first
        // enabled one decides and later ones are ignored.
        if (!grading->leavesPictureAlone()) {
            resizeTarget(graded_, false);
            glBindFramebuffer(GL_FRAMEBUFFER, graded_.fbo);
            glViewport(0, 0, width_, height_);
            // Negative levels count as 0; there is no upper limit.
            auto level = [](float v) { return std::max(v, 0.0f); };
            pass_->DrawFullScreen(scene_.color, level(grading->saturation),
                                  {level(grading->redLevel), level(grading->greenLevel),
                                   level(grading->blueLevel)});
            finalFbo = graded_.fbo;
        }
        break;
    }
    // Drawn after the grading, so overlays keep their own colours.
    drawOverlays(finalFbo);
    present(finalFbo);
    stats_.renderSeconds = Time::threadCpuSeconds() - started;
}

void RenderSystem::drawOverlays(unsigned targetFbo) {
    if (overlays_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    pass_->BeginOverlay(width_, height_);
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        overlays_[i].second(pass_->batch(), width_, height_);
        // Flushing per overlay puts each one on the frame before the next is drawn, so later ones
        // cover earlier ones.
        pass_->FlushBatch();
    }
    glDepthMask(GL_TRUE);
}

void RenderSystem::present(unsigned finalFbo) {
    // CaptureFrame reads this framebuffer, as a window's back buffer has no defined contents after
    // a swap.
    lastFinalFbo_ = finalFbo;
    if (window_->headless()) {
        // Nothing swaps a headless window, and a swap is what hands a frame to the
        // driver and keeps it from running ahead: without a limit a software driver
        // queues frame after frame (memory grows without bound) and the next
        // texture upload or read-back waits seconds for all of them. This frame
        // goes to the rasteriser now; the one before it must be done.
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // The fence stands behind this frame's commands, and the flush sends both off before any
        // waiting begins.
        glFlush();
        // inFlight_ still holds the older fence here. The first frame finds none and goes straight
        // on; the second waits for the first.
        waitForPreviousFrame();
        inFlight_ = done;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Swap();
}

void RenderSystem::waitForPreviousFrame() {
    if (!inFlight_) return;
    auto sync = static_cast<GLsync>(inFlight_);
    inFlight_ = nullptr;
    // A frame takes milliseconds; a minute means the driver is stuck, and waiting on
    // would hang the game.
    constexpr GLuint64 kMinute = 60ull * 1000 * 1000 * 1000;
    // The limit is in nanoseconds, 60,000,000,000, too large for 32 bits. A timeout is logged and
    // the game carries on, with the fence deleted either way.
    if (glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kMinute) == GL_TIMEOUT_EXPIRED)
        Debug::LogError("Renderer: a frame is still unfinished after a minute");
    glDeleteSync(sync);
}

Texture2DPtr RenderSystem::CaptureFrame() const {
    // lastFinalFbo_ stays 0 until the first present, so before that there is no picture to read.
    if (!ready_ || !lastFinalFbo_) return nullptr;
    auto tex = Texture2D::Create(width_, height_, TextureFormat::RGB24);
    std::vector<Color32> pixels(std::size_t(width_) * height_);
    glBindFramebuffer(GL_FRAMEBUFFER, lastFinalFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits until the frame's drawing is done, and fills the rows from the bottom up.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // What the screen shows is opaque, whatever the blending left in alpha.
    for (Color32& p : pixels) p.a = 255;
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}

bool RenderSystem::SaveScreenshot(const std::string& path) const {
    Texture2DPtr frame = CaptureFrame();
    if (!frame) {
        Debug::LogError("Screenshot: no frame was drawn (" +
                        (error_.empty() ? std::string("nothing rendered yet") : error_) + ")");
        return false;
    }
    std::vector<std::uint8_t> png = frame->EncodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Catches a file that would not open as well, since the stream stays failed and write does
    // nothing.
    if (!out) {
        Debug::LogError("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
