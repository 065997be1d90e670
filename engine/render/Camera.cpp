#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Cars, sounds and the HUD ask for the main camera every frame; the answer only
// changes when the scene does, so one walk over the scene serves until then.
struct MainCameraCache {
    std::uint64_t changeCount = ~std::uint64_t{0};
    Ref<Camera> camera;
};
}  // namespace

Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    World& world = World::current();
    auto& cache = world.state<MainCameraCache>();
    if (cache.changeCount == world.changeCount()) return cache.camera.get();
    cache.camera = nullptr;
    cache.changeCount = world.changeCount();
    // Only a camera can be the answer: with the renderer's list of them, a single
    // one that qualifies needs no walk over the whole scene (which changes every
    // frame while traffic comes and goes). Two or more: the first in the scene wins.
    if (const auto* renderer = world.GetSystem<RenderSystem>()) {
        Camera* only = nullptr;
        int found = 0;
        for (const Ref<Camera>& ref : renderer->cameras())
            if (Camera* cam = ref.get(); cam && cam->isActiveAndEnabled() &&
                                         !cam->gameObject().destroyRequested() &&
                                         cam->gameObject().CompareTag("MainCamera")) {
                only = cam;
                ++found;
            }
        if (found == 1) {
            cache.camera = only;
            return only;
        }
    }
    for (GameObject* go : world.FindAllWithTag("MainCamera"))
        if (auto* cam = go->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) {
            cache.camera = cam;
            break;
        }
    return cache.camera.get();
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}
int Camera::pixelWidth() const { return std::max(1, int(rect.width * targetWidth() + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, int(rect.height * targetHeight() + 0.5f)); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    return Mat4::TRS(transform().position(), transform().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic)
        return Mat4::Orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane);
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint(world);
    const Mat4 p = projectionMatrix();
    float x = p.at(0, 0) * view.x + p.at(0, 3);
    float y = p.at(1, 1) * view.y + p.at(1, 3);
    float w = orthographic ? 1.0f : view.z;
    if (std::fabs(w) < 1e-6f) w = 1e-6f;
    return {(x / w) * 0.5f + 0.5f, (y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {rect.x * targetWidth() + v.x * pixelWidth(), rect.y * targetHeight() + v.y * pixelHeight(),
            v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    if (orthographic) return ray.GetPoint(screen.z);
    // z is the distance along the camera's forward axis, not along the ray.
    float along = Dot(ray.direction, transform().forward());
    return ray.GetPoint(along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec2 viewport{(screen.x - rect.x * targetWidth()) / pixelWidth(),
                  (screen.y - rect.y * targetHeight()) / pixelHeight()};
    return ViewportPointToRay(viewport);
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const Transform& t = transform();
    if (orthographic) {
        Vec3 local{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return {t.TransformPoint(local), t.forward()};
    }
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    Vec3 dirLocal{nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
    Vec3 dir = t.rotation() * dirLocal.normalized();
    return {t.position() + dir * nearClipPlane, dir};
}

}  // namespace engine
