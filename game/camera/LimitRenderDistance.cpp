/*
 * Turns layer names into indices once at start and hands the camera a full table of 32 per-layer
 * distances. Later changes to the lists have no effect.
 */
#include "game/camera/LimitRenderDistance.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

int LimitRenderDistance::LayerFromName(const std::string& name) {
    static const std::pair<const char*, int> kLayers[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
        {"UI", 5},      {"Player", 8},        {"Traffic", 9},
    };
    // The match is exact and case-sensitive, so "water" gives -1.
    for (const auto& [layerName, layer] : kLayers)
        if (name == layerName) return layer;
    return -1;
}

void LimitRenderDistance::Start() {
    if (!SelfCamera) SelfCamera = GetComponent<engine::Camera>();
    if (!SelfCamera) {
        engine::Debug::LogError("LimitRenderDistance was not attached to a camera!");
        return;
    }
    std::array<float, 32> distances{};
    // Stops at the shorter list, so an entry without a matching distance is ignored.
    for (std::size_t i = 0; i < 2 && i < RenderLimitData.size() && i < renderDist.size(); ++i) {
        int layer = LayerFromName(RenderLimitData[i].LayerName);
        // A bad name costs only its own entry; the other is still applied.
        if (layer < 0) {
            engine::Debug::LogError("LimitRenderDistance: there is no layer \"" +
                                    RenderLimitData[i].LayerName + "\"");
            continue;
        }
        distances[std::size_t(layer)] = renderDist[i];
    }
    // Replaces the whole table, so layers not set above become 0.
    SelfCamera->layerCullDistances = distances;
}
