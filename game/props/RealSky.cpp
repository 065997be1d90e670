/*
 * Builds the sky camera as a child of this object in Awake and copies rotation and field of view
 * onto it in LateUpdate. Disabled or missing cameras in the list are passed over, and with none
 * left the sky camera keeps its last view.
 */
#include "game/props/RealSky.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void RealSky::Awake() {
    if (cameras.empty())
        engine::Debug::Log("No cameras are attached to RealSky! Disabling RealSky..");
    gameObject().setLayer(skyBoxLayer);
    engine::GameObject* go = engine::GameObject::Create("SkyboxCamera", &transform());
    go->transform().setPosition(transform().position());
    skyCamera = go->AddComponent<engine::Camera>([&](engine::Camera& c) {
        c.depth = -10;
        c.clearFlags = skyClear;
        c.backgroundColor = skyColor;
        c.farClipPlane = skyFar;
        // Layer 8 gives the mask 1 << 8 = 256, which has that layer's bit alone.
        c.cullingMask = 1 << skyBoxLayer;
    });
    for (auto& cam : cameras)
        if (cam) cam->clearFlags = engine::CameraClearFlags::Depth;
}

void RealSky::LateUpdate() {
    if (!skyCamera) return;
    for (auto& cam : cameras) {
        if (!cam || !cam->isActiveAndEnabled()) continue;
        skyCamera->transform().setRotation(cam->transform().rotation());
        skyCamera->fieldOfView = cam->fieldOfView;
    }
}
