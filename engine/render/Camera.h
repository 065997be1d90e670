#pragma once
// A view of the world: perspective or orthographic, drawn into its viewport
// rectangle of the screen or into a render texture. Several cameras draw in
// order of depth, lowest first.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A viewport in 0..1 of the target, from the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;
    ViewportRect rect;
    RenderTexturePtr targetTexture;
    int cullingMask = ~0;
    // Per layer, how far away (m) its objects are still drawn; 0 leaves it to the far plane.
    std::array<float, 32> layerCullDistances{};

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen points are pixels from the bottom left of the target; z of the
    // returned point is the distance along the view.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

private:
    int targetWidth() const;
    int targetHeight() const;
};

}  // namespace engine
