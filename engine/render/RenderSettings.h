#pragma once
// The scene's look: fog, ambient light, the sky gradient drawn behind cameras
// that clear to the skybox, and the level-of-detail bias. Scene builders set these.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsData {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.7f, 0.78f, 0.86f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 50.0f;
    float fogEndDistance = 400.0f;
    Color ambientLight{0.42f, 0.45f, 0.5f, 1.0f};
    Color skyTopColor{0.25f, 0.48f, 0.85f, 1.0f};
    Color skyHorizonColor{0.72f, 0.83f, 0.95f, 1.0f};
    Color skyGroundColor{0.36f, 0.38f, 0.36f, 1.0f};
    // Scales how tall objects count as on screen for their level of detail:
    // above 1 keeps detail (and whatever a LODGroup leaves out) further away.
    float lodBias = 1.0f;
    // The sun's disc and glow in the sky, where the scene's sun shines from.
    bool skySun = true;
    // The sun's shadows over the nearest part of the view (engine/render/ShadowPass.h).
    // 1024 texels over 50 m give about 13 cm a texel, sharp enough under a car; each
    // texel is drawn and looked up by the CPU on a software rasteriser, and a 2048
    // map over 70 m cost as much as the rest of the frame's pixels.
    bool shadows = true;
    float shadowDistance = 50.0f;  // m from the camera
    int shadowResolution = 1024;   // texels across the map
};

// The running world's settings: each world starts with the defaults above.
class RenderSettings {
public:
    static RenderSettingsData& current();
    static void Reset() { current() = {}; }
};

}  // namespace engine
