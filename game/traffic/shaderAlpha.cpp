/*
 * Moves one alpha value toward 0 or 1 and writes it to all the car's materials. SetAlpha only
 * records the direction and raises canChange; Update does the fading and lowers the flag at the
 * end. Awake must have split the materials before the first write.
 */
#include "game/traffic/shaderAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void shaderAlpha::Awake() {
    if (renderObjs.empty())
        for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            renderObjs.emplace_back(r);
    // Own copies of the materials: templates share theirs with every copy.
    for (const auto& r : renderObjs)
        if (engine::MeshRenderer* renderer = r.get())
            for (auto& m : renderer->materials)
                if (m) m = std::make_shared<engine::Material>(*m);
}

void shaderAlpha::SetAlpha(bool IsHide) {
    isHide = IsHide;
    canChange = true;
}

// The first renderer alone decides for the whole car. Without a main camera it counts as unseen,
// so the fade finishes at once.
bool shaderAlpha::firstVisible() const {
    engine::MeshRenderer* first = renderObjs.empty() ? nullptr : renderObjs.front().get();
    if (!first || !first->enabled() || !first->gameObject().activeInHierarchy()) return false;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec3 v = camera->WorldToViewportPoint(first->transform().position());
    constexpr float kMargin = 0.2f;  // a car's body reaches past its origin
    // Points behind the camera can still project into the view, hence the test on z.
    return v.z > 0 && v.x > -kMargin && v.x < 1 + kMargin && v.y > -kMargin && v.y < 1 + kMargin;
}

void shaderAlpha::Update() {
    // A fade asked for during the first wait is held until the wait is over.
    if (firstWait) {
        waitFirst -= engine::Time::deltaTime();
        if (waitFirst > 0) return;
        firstWait = false;
        canChange = true;
    }
    if (!canChange) return;
    const float end = isHide ? 0.0f : 1.0f;
    if (!firstVisible())
        Alpha_ = end;
    else
        Alpha_ = engine::MoveTowards(Alpha_, end, speedChange * engine::Time::deltaTime());
    apply();
    // The exact comparison works because MoveTowards stops on the target and does not pass it.
    if (Alpha_ == end) {
        canChange = false;
        if (isHide) hided = true;
    }
}

void shaderAlpha::apply() {
    for (const auto& r : renderObjs)
        if (engine::MeshRenderer* renderer = r.get())
            for (const auto& m : renderer->materials)
                if (m) m->color.a = Alpha_;
}
