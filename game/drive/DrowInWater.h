#pragma once
// The drowning detector over one of the scene's water volumes: notices the car
// being driven or the walking driver falling in, splashes, swaps the driving
// screen for the drowned screen and hands over to the in-game controller,
// which puts them back on land at the nearest exit point.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class RCC_Camera;
}  // namespace engine
class SelectCar;
class UnWater;
class nitro;
class pauseMenu;

class DrowInWater : public engine::Component {
public:
    engine::Ref<SelectCar> moveon;
    bool playerInWater = false;
    engine::Ref<engine::GameObject> playersingle;
    engine::Ref<engine::RCC_Camera> cam;  // looks down on the sinking car
    // The on-foot camera, switched back on after the respawn.
    engine::Ref<engine::Component> camPlayer;
    engine::Ref<engine::GameObject> AllUI, DrownUI;
    bool Drowned = false;
    engine::Ref<engine::AudioSource> audi;
    std::string ops;  // resource name of the splash effect; empty: none
    engine::Ref<pauseMenu> pause;
    engine::Ref<::nitro> nitro;
    // The underwater effect, started on whatever fell in (slows it, shows the water screen).
    engine::Ref<UnWater> underwater;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void commonSteps();
    void splashAt(const engine::Transform& where) const;
};
