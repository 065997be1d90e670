/*
 * Turns a collision of a driven car into a strength from 0 to 1, which sets both the camera shake
 * and the spark burst. Awake builds one particle system under the car, and each hit moves it to
 * the contact and fires it by hand. The impulse is worked out first, then scaled between the two
 * thresholds; a hit at or below the lower one changes nothing.
 */
#include "engine/vehicle/CarImpacts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace engine {

namespace {

// A hot dot: white in the middle, fading to nothing at the rim.
TexturePtr SparkTexture() {
    // Built on the first call and shared by every car after that.
    static Texture2DPtr texture = [] {
        const int n = 16;
        auto t = Texture2D::Create(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Sampled at pixel centres; r reaches 1 at the middle of each edge, and the
                // corners beyond it clamp to clear.
                float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
                float r = std::sqrt(dx * dx + dy * dy) * 2;
                float a = Clamp01(1 - r);
                t->SetPixel(x, y, {1, 1, 0.9f, a * a});
            }
        t->Apply();
        return t;
    }();
    return texture;
}

}  // namespace

void CarImpacts::Awake() {
    GameObject* go = GameObject::Create("Sparks", &transform());
    sparks_ = go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.main.loop = false;
        p.main.startColor = {1.0f, 0.85f, 0.35f, 1};
        p.main.startLifetime = 0.45f;
        p.main.startSize = 0.16f;
        p.main.gravityModifier = 1.2f;
        p.main.maxParticles = 160;
        p.emission.enabled = false;
        p.coneAngle = 55;
        p.texture = SparkTexture();
    });
}

ParticleSystem* CarImpacts::sparks() const { return sparks_.get(); }

float CarImpacts::StrengthOf(float impulse) const {
    // With the default thresholds an impulse of 23750 gives 0.5. The floor of 1 keeps the division
    // valid when the two thresholds meet or cross.
    float span = std::max(fullImpulse - impulseFrom, 1.0f);
    return Clamp01((impulse - impulseFrom) / span);
}

float CarImpacts::ImpulseOf(const Collision& collision, float ownMass) {
    // As the crash sound reckons it: the most head-on contact counts, a scrape does not.
    Vec3 v = collision.relativeVelocity;
    float speed = collision.contacts.empty() ? v.length() : 0.0f;
    for (const ContactPoint& c : collision.contacts)
        speed = std::max(speed, std::fabs(Dot(v, c.normal)));
    float mass = ownMass;
    const Rigidbody* other = collision.rigidbody.get();
    // Two free 1000 kg cars give 500 kg, so a 10 m/s hit counts as 5000.
    if (other && !other->isKinematic && other->mass > 0)
        mass = ownMass * other->mass / (ownMass + other->mass);
    return speed * mass;
}

void CarImpacts::OnCollisionEnter(const Collision& collision) {
    auto* car = GetComponent<RCC_CarControllerV3>();
    if (!car || !car->isActiveAndEnabled()) return;  // nobody drives it
    auto* body = GetComponent<Rigidbody>();
    float strength = StrengthOf(ImpulseOf(collision, body ? body->mass : 1000.0f));
    if (strength <= 0) return;
    lastStrength_ = strength;
    for (RCC_Camera* camera : world().FindObjectsOfType<RCC_Camera>())
        if (camera->playerCar.get() == car) camera->Shake(strength);
    ParticleSystem* p = sparks_.get();
    // A hit without contacts has still shaken the cameras, but has no place to throw sparks from.
    if (!p || collision.contacts.empty()) return;
    // From the deepest contact, thrown back off the surface that was hit.
    const ContactPoint* contact = &collision.contacts.front();
    for (const ContactPoint& c : collision.contacts)
        if (c.separation < contact->separation) contact = &c;
    Vec3 away = contact->normal;
    // The normal may point either way, so it is turned towards the car's side of the contact.
    if (Dot(away, transform().position() - contact->point) < 0) away = -away;
    p->transform().SetPositionAndRotation(contact->point + away * 0.05f,
                                          Quat::LookRotation(away + Vec3::up() * 0.4f));
    // At strength 0.5 and the default 48 this is 27, or 9 for each speed below.
    int count = 6 + int(std::lround(strength * float(mostSparks - 6)));
    // Three speeds, so they spread instead of flying as one ring.
    for (float speed : {4.0f, 7.0f, 10.0f}) {
        p->main.startSpeed = speed * (0.6f + 0.6f * strength);
        p->Emit(count / 3);
    }
}

}  // namespace engine
