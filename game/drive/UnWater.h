#pragma once
// The underwater effect of a fall into water, on the underwater screen: the
// car or driver that fell in is stopped dead and slowed (damping 5), a car
// that went in is pushed on along its nose for a few seconds as it sinks, and
// the drowned screen comes up after waitScreen. Hiding the underwater screen
// (every way out of a drowning does) ends the effect and gives back what it took.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
class sfxPlay;
class valueProgress1;

class UnWater : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    engine::Ref<engine::Rigidbody> rigid;    // the body to slow down; set by the drowning
    float forceForward = 6000;               // N along the body's nose while it sinks
    bool splash = false;                     // the effect is running
    engine::Ref<engine::Component> camMove;  // the car camera's views, off while sinking
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr audioSplash;
    float waitScreen = 1;  // s before the drowned screen shows
    ObjectRef waterScreen, controlsScreen, controlsPlayer;
    bool finished = false;
    bool inside = false;
    float waitMove = 0;  // s of push left
    ObjectRef background;
    engine::Ref<valueProgress1> waterValue;  // the drowned screen's progress
    bool isPlayer = false;

    // Starts the effect: `insideo` the car went in, `isplayer` the walking driver did.
    void Splashing(bool insideo, bool isplayer);

    void Update() override;
    void OnDisable() override;

private:
    float startWaitScreen_ = -1;  // the tunable, kept while a drowning counts it down
    float savedDrag_ = 0;
    bool dragTaken_ = false;
};
