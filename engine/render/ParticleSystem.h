#pragma once
// Simple particles: emitted at a rate from the object's position in a cone
// around its forward axis, moving at the start speed, fading out over their
// lifetime, drawn as camera-facing squares.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem : public Component {
public:
    struct MainModule {
        Color startColor = Color::white();
        float startSpeed = 5.0f;
        float startLifetime = 1.0f;
        float startSize = 0.3f;
        float gravityModifier = 0;
        int maxParticles = 200;
        bool loop = true;
        bool playOnAwake = true;
        float duration = 5.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
    };
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };

    MainModule main;
    EmissionModule emission;
    float coneAngle = 25.0f;  // degrees either side of forward
    TexturePtr texture;        // null: soft white squares

    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void Simulate(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitCarry_ = 0;
    float playTime_ = 0;
};

}  // namespace engine
