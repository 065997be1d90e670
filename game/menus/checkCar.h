#pragma once
// The garage's keeper of owned cars and their prices: which cars the player
// owns (the scene's starting cars plus every "unlockcar" key), the purchase
// with coins, the price display of the car the walking driver stands at, and
// the car on the garage's main spot.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
class BlinkHint;
class ImageSaver;
class MainMenu;
class sfxPlay;

class checkCar : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    engine::Ref<BlinkHint> anim;
    engine::Ref<MainMenu> menu;
    // One entry per car: owned. The scene marks the starting cars; keys add the rest.
    std::vector<bool> unlockedCars;
    // Price in coins per car; its length is the number of cars.
    std::vector<int> priceCar;
    int mainCar = 0;
    engine::Ref<engine::ui::Text> priceText;
    ObjectRef priceObj, unlockObj;
    engine::Ref<sfxPlay> sfx;
    ClipPtr unlockSFX, blockSFX;
    std::vector<ObjectRef> cars;
    engine::Vec3 posMain;
    engine::Quat rotMain;
    // The paint controller goPaint opens.
    engine::Ref<ImageSaver> imageSaver;
    float repiatTime = 4;
    float repiatNow = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Buys the car shown (Config::car) with coins: a balance of at least the price.
    void unlockCar();
    // Swaps the shown car with the one on the main spot and saves the main spot.
    void makeMain();
    // Shows the saved main-spot car.
    void preMake();
    // Opens painting for the selected car (ordinary cars only).
    void goPaint();

    bool owned(int car) const;
    // The car's price; 0 for an index the garage does not sell.
    int price(int car) const;

private:
    void repiatBlip();
};
