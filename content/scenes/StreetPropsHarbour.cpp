// The sea's and the canal's props: the surf heard along the shore, the water
// rocking, the canal's current and a shadow on the sea under a flying car.
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/scenes/StreetProps.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/props/SfxSea.h"
#include "game/props/TextureAnimator.h"
#include "game/props/TextureAnimatorLac.h"
#include "game/props/shadowPlayer.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

// Surf: filtered noise swelling and falling twice in its four seconds, looping seamlessly.
engine::AudioClipPtr Surf() {
    const float rate = float(engine::AudioClip::kFrequency);
    // Four seconds of mono samples at the engine's own rate.
    std::vector<float> s(std::size_t(rate * 4));
    std::uint32_t seed = 0x2545f491u;
    float low = 0, lower = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, and the fixed seed makes the same
        // surf on every run.
        seed = seed * 1664525u + 1013904223u;
        // The shift keeps the top 24 bits, which a float holds exactly: 0 becomes -1, 8388608
        // becomes 0 and the largest value stays just under 1.
        float noise = float(seed >> 8) / 8388608.f - 1.f;
        // Two running averages of the same noise: the smaller factor follows more slowly and so
        // keeps only the deeper rumble.
        low += 0.05f * (noise - low);
        lower += 0.01f * (noise - lower);
        // Two whole cosine turns over the clip: the swell is 0 at the start, 1 after one second
        // and 0 again after two. The gain below therefore runs from 0.25 to 1, and the loop joins
        // where the surf is quietest.
        float swell = 0.5f - 0.5f * std::cos(6.2831853f * 2 * float(i) / float(s.size()));
        s[i] = (0.6f * low + 0.9f * lower) * (0.25f + 0.75f * swell);
    }
    return engine::AudioClip::FromMono("surf", s);
}

}  // namespace

HarbourProps BuildHarbourProps(const Shore& shore, float seaLevel, float flightY) {
    HarbourProps out;
    GameObject* surf = GameObject::Create("SurfSound");
    surf->transform().setPosition(shore.center);
    // The shore's box is a trigger, so it notices what enters it without blocking cars.
    surf->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
        b.size = shore.size;
        b.isTrigger = true;
    });
    auto* source = surf->AddComponent<engine::AudioSource>([](engine::AudioSource& a) {
        // Waking the source must not start the surf; the source is handed to SfxSea below.
        a.playOnAwake = false;
        a.setLoop(true);
        a.setVolume(0.6f);
    });
    source->setClip(Surf());
    surf->AddComponent<SfxSea>()->source = source;
    out.surf = surf;

    // The surfaces rock and flow when their mesh has a material to move.
    if (GameObject* sea = GameObject::Find("Sea"))
        sea->AddComponent<TextureAnimatorLac>([](TextureAnimatorLac& w) {
            w.Speed = {0.6f, 0.4f};
            w.Amplitude = {0.03f, 0.02f};
        });
    if (GameObject* canal = GameObject::Find("Canal"))
        canal->AddComponent<TextureAnimator>([](TextureAnimator& w) { w.Speed = {0.05f, 0}; });

    auto shade =
        engine::Material::Create({0.02f, 0.04f, 0.06f, 0.55f}, engine::RenderMode::Transparent);
    // Unlit, so the shadow stays equally dark whatever the lights do.
    shade->lit = false;
    GameObject* shadow = engine::CreatePrimitive(engine::PrimitiveType::Quad, "PierShadow", shade);
    // Laid flat, the quad's own y runs along the ground, so the scale below makes it 3.5 wide and
    // 5.5 long.
    shadow->transform().setRotation(engine::Quat::Euler(90, 0, 0));
    shadow->transform().setLocalScale({3.5f, 5.5f, 1});
    shadow->AddComponent<shadowPlayer>([&](shadowPlayer& p) {
        p.renderer = shadow->GetComponent<engine::MeshRenderer>();
        p.maxY = flightY;
        // Slightly above the water, so that the two flat surfaces don't share a plane and flicker.
        p.shadowY = seaLevel + 0.05f;
    });
    shadow->GetComponent<engine::MeshRenderer>()->setEnabled(false);
    out.shadow = shadow;
    return out;
}

}  // namespace scenes
