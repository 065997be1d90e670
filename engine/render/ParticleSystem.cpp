/*
 * Simulates particles in world space on the CPU. Update passes the frame time to Simulate, which
 * ages and moves the live particles, removes the expired ones and then emits new ones while
 * playing. Stopping ends emission only; live particles carry on until they expire or Clear removes
 * them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::Awake() {
    if (main.playOnAwake) {
        playing_ = true;
        playTime_ = 0;
    }
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // Passing false keeps each system found from searching its own children again.
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            ps->Play(false);
        return;
    }
    // Play on a system already playing does not restart its duration.
    if (!playing_) playTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            ps->Stop(false);
        return;
    }
    playing_ = false;
    emitCarry_ = 0;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            ps->Clear(false);
        return;
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    // Particles beyond maxParticles are dropped, not queued for later.
    for (int i = 0; i < count && int(particles_.size()) < main.maxParticles; ++i) {
        Quat spread = Quat::Euler(Random::Range(-coneAngle, coneAngle),
                                  Random::Range(-coneAngle, coneAngle), 0);
        // The spread tilts the local forward axis first; the object's rotation then turns the
        // result into world space.
        Vec3 dir = t.rotation() * (spread * Vec3::forward());
        particles_.push_back({t.position(), dir * main.startSpeed, 0, main.startLifetime,
                              main.startSize, main.startColor});
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    const Vec3 gravity = Vec3{0, -9.81f, 0} * main.gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's move already includes its gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (!main.loop && playTime_ >= main.duration) {
        playing_ = false;
        return;
    }
    if (!emission.enabled) return;
    // The carry keeps fractions of a particle between steps: at 10 per second and 0.016 s steps,
    // the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += emission.rateOverTime * dt;
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
}

}  // namespace engine
