#pragma once
// The flight bonus: points that grow with time in the air, shown once they
// pass 10 and paid a coin a point at the landing. Smaller flights carry their
// points into the next one.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
class TimeRewindManager;
}  // namespace engine
namespace engine::ui {
class Text;
}
class DriftAmount;
class pauseMenu;
class sfxPlay;

class FlightBonus : public engine::Component {
public:
    static constexpr float kShownFrom = 10;  // points

    engine::Ref<engine::ui::Text> bonusText;
    engine::Ref<engine::RCC_CarControllerV3> car;
    bool isGrounded = true;
    float score = 0;
    float speedADD = 10;  // points a second in the air
    bool canAdd = false;
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr addSfx;
    engine::Ref<pauseMenu> pause;
    engine::Ref<DriftAmount> drift;

    void Awake() override { speedADD = 10; }
    void Update() override;

    // Coins paid at the last payout (0 before the first).
    int lastPayout() const { return lastPayout_; }

private:
    void payOut();
    float rewindScale();

    engine::Ref<engine::TimeRewindManager> rewind_;
    int lastPayout_ = 0;
};
