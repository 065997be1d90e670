#pragma once
// A nitro pickup on the map: the player's car driving through it fills the
// tank (a full refill pending), and the pickup is back 60 s later.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
namespace engine::ui {
class Text;
}
class SelectCar;
class nitro;
class sfxPlay;

class nitroPickUp : public engine::Component {
public:
    static constexpr float kRespawnSeconds = 60;

    engine::Ref<engine::Collider> col;
    engine::Ref<engine::MeshRenderer> rend;
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr audi;
    float activeWait = 0;   // s until it is back
    bool activated = true;  // can be taken
    engine::Ref<SelectCar> selectCar;
    engine::Ref<nitro> nitroU;                 // the tank it fills
    engine::Ref<engine::ui::Text> TextPickup;  // template of the label shown on taking it

    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;
};
