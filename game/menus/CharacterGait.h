#pragma once
// Picks the driver's cycle by how fast they move: "idle" standing, "walk",
// and "run" from runFrom metres a second, each played at the pace that keeps
// the feet from sliding. On the driver's model, beside its Animation; watches
// the object that moves (the walking driver, or the model itself).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

class CharacterGait : public engine::Component {
public:
    engine::Ref<engine::GameObject> body;
    float walkFrom = 0.3f;
    float runFrom = 5.5f;
    // The ground speeds the cycles were made for (m/s), and how far their pace may follow.
    float walkClipSpeed = 1.6f;
    float runClipSpeed = 6.0f;
    float minPace = 0.6f, maxPace = 2.4f;

    void Start() override;
    void Update() override;

    // The clip for a ground speed, by the thresholds above.
    const char* ClipFor(float speed) const;
    float speed() const { return speed_; }

private:
    engine::Ref<engine::Animation> animation_;
    engine::Vec3 last_;
    bool seen_ = false;
    float speed_ = 0;
};
