#include "engine/vehicle/CarSounds.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace engine {

namespace {

const char* const kLayerClips[3] = {"engineIdle", "engineMid", "engineHigh"};
// Seconds over which volumes follow the engine, so they do not step with each frame.
constexpr float kVolumeLag = 0.08f;
// A second impact within this time is the same crash.
constexpr float kImpactSpacing = 0.15f;
constexpr float kListenerSearchEvery = 1.0f;  // s
// How loud each part sounds at full volume: the layers, the tyres and a
// crash together stay clear of clipping.
constexpr float kEngineLevel = 0.6f, kSkidLevel = 0.5f;

AudioClipPtr ClipNamed(const char* name) {
    if (!name) return nullptr;
    if (AudioClips::Has(name)) return AudioClips::Load(name);
    // Once per name: every car would say it again.
    static std::set<std::string> missing;
    if (missing.insert(name).second)
        Debug::LogWarning(std::string("CarSounds: no clip named \"") + name +
                          "\"; the car is silent there");
    return nullptr;
}

// The scene's ears, looked for at most once a second for all cars together
// (a search walks every object).
AudioListener* SceneListener(World& world) {
    static Ref<AudioListener> found;
    static double searchedAt = -1e9;
    static const World* searchedIn = nullptr;
    if (AudioListener* ears = found.get(); ears && searchedIn == &world) return ears;
    double now = Time::realtimeSinceStartupAsDouble();
    if (searchedIn != &world || now - searchedAt >= kListenerSearchEvery) {
        searchedIn = &world;
        searchedAt = now;
        found = world.FindObjectOfType<AudioListener>();
    }
    return found.get();
}

float Follow(float current, float target, float dt) {
    return current + (target - current) * (1.0f - std::exp(-dt / kVolumeLag));
}

}  // namespace

AudioSource* CarSounds::addSource(bool loop) {
    auto* source =
        gameObject().AddComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    source->setLoop(loop);
    source->setVolume(0);
    return source;
}

void CarSounds::Awake() {
    car_ = GetComponent<RCC_CarControllerV3>();
    for (auto& layer : engineLayers) layer = addSource(true);
    skid = addSource(true);
    impacts = addSource(false);
    gearbox = addSource(false);
}

// Once sound can play: a world without audio (tests, the vehicle test, the
// benchmarks) never asks the registry, nor warns of what it lacks.
void CarSounds::loadClips() {
    if (clipsLoaded_) return;
    clipsLoaded_ = true;
    for (int i = 0; i < 3; ++i)
        if (AudioSource* layer = engineLayers[i].get()) layer->setClip(ClipNamed(kLayerClips[i]));
    if (AudioSource* tyres = skid.get()) tyres->setClip(ClipNamed("tyreSkid"));
}

void CarSounds::OnDisable() {
    silence();
}

void CarSounds::silence() {
    for (auto& layer : engineLayers)
        if (AudioSource* s = layer.get(); s && s->isPlaying()) s->Stop();
    for (AudioSource* s : {skid.get(), impacts.get(), gearbox.get()})
        if (s && s->isPlaying()) s->Stop();
}

float CarSounds::distanceFade() {
    AudioListener* ears = SceneListener(world());
    if (!ears) return 1;  // nobody placed the ears: heard everywhere
    float d = Distance(ears->transform().position(), transform().position());
    float fade = Clamp01(1.0f - d / std::max(1.0f, maxDistance));
    return fade * fade;
}

void CarSounds::LateUpdate() {
    sinceImpact_ += Time::deltaTime();
    if (!world().GetSystem<AudioSystem>()) return;  // nothing would sound
    loadClips();
    RCC_CarControllerV3* car = car_.get();
    float gain = car && car->isActiveAndEnabled() && car->engineRunning
                     ? Clamp01(volume) * distanceFade()
                     : 0.0f;
    if (gain <= 0.001f) {
        silence();
        wasShifting_ = false;
        return;
    }
    runEngine(*car, gain);
    runSkid(*car, gain);
    if (car->changingGear && !wasShifting_)
        if (AudioSource* box = gearbox.get())
            if (AudioClipPtr clip = ClipNamed("gearShift")) box->PlayOneShot(clip, 0.5f * gain);
    wasShifting_ = car->changingGear;
}

void CarSounds::runEngine(const RCC_CarControllerV3& car, float gain) {
    float rpm = std::max(car.engineRPM, 1.0f);
    // Idle fades out by 3000 rpm, the high layer in from there to 6000.
    float weights[3];
    weights[0] = Clamp01((AudioClip::kEngineLayerRpm[1] - rpm) /
                         (AudioClip::kEngineLayerRpm[1] - AudioClip::kEngineLayerRpm[0]));
    weights[2] = Clamp01((rpm - AudioClip::kEngineLayerRpm[1]) /
                         (AudioClip::kEngineLayerRpm[2] - AudioClip::kEngineLayerRpm[1]));
    weights[1] = std::max(0.0f, 1.0f - weights[0] - weights[2]);
    float load = car.direction < 0 ? car.brakeInput : car.gasInput;
    if (car.changingGear) load *= 0.3f;  // the clutch is out
    float dt = Time::deltaTime();
    for (int i = 0; i < 3; ++i) {
        AudioSource* layer = engineLayers[i].get();
        if (!layer || !layer->clip()) continue;
        float pull = i == 0 ? 0.5f + 0.5f * load : 0.35f + 0.65f * load;
        // Equal-power cross-fade: the sum sounds as loud all through the range.
        float target = gain * kEngineLevel * std::sqrt(weights[i]) * pull;
        layer->setVolume(Follow(layer->volume(), target, dt));
        layer->setPitch(Clamp(rpm / AudioClip::kEngineLayerRpm[i], 0.25f, 3.0f));
        if (!layer->isPlaying()) layer->Play();
    }
}

void CarSounds::runSkid(const RCC_CarControllerV3& car, float gain) {
    AudioSource* tyres = skid.get();
    if (!tyres || !tyres->clip()) return;
    float fastest = 0;
    for (auto& w : car.allWheelColliders)
        if (RCC_WheelCollider* wheel = w.get(); wheel && wheel->isGrounded)
            fastest = std::max(fastest, wheel->wheelHit.slidingSpeed);
    float amount = Clamp01((fastest - skidFrom) / 6.0f);
    float target = gain * kSkidLevel * amount;
    float now = Follow(tyres->volume(), target, Time::deltaTime());
    tyres->setVolume(now);
    tyres->setPitch(0.9f + 0.25f * amount);
    if (target > 0.01f && !tyres->isPlaying())
        tyres->Play();
    else if (now < 0.005f && target <= 0.01f && tyres->isPlaying())
        tyres->Stop();
}

void CarSounds::OnCollisionEnter(const Collision& collision) {
    RCC_CarControllerV3* car = car_.get();
    if (!car || !car->isActiveAndEnabled()) return;  // a parked car: the driven one sounds it
    if (!world().GetSystem<AudioSystem>()) return;
    // The speed into the surface: a scrape along a wall is no crash. Contacts
    // on an edge can carry a stray normal, so the most head-on one counts.
    Vec3 v = collision.relativeVelocity;
    float speed = collision.contacts.empty() ? v.length() : 0.0f;
    for (const ContactPoint& c : collision.contacts)
        speed = std::max(speed, std::fabs(Dot(v, c.normal)));
    if (speed < crashFrom || sinceImpact_ < kImpactSpacing) return;
    AudioSource* source = impacts.get();
    AudioClipPtr clip = ClipNamed(speed >= heavyCrashFrom ? "crashHeavy" : "crashLight");
    if (!source || !clip) return;
    sinceImpact_ = 0;
    source->PlayOneShot(clip, Clamp(speed / 20.0f, 0.2f, 1.0f) * Clamp01(volume) * distanceFade());
}

}  // namespace engine
