#pragma once
// The in-world radio: its button shows while the player is inside its trigger
// volume; the button switches it on (a random track the first time, then the
// next) and off, and a track that ends starts the next one. Its button has an
// image on foot and one in the car; both show the same on or off sprite.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
}

class musicManager : public engine::Component {
public:
    static constexpr const char* kListenerTag = "checkMusic";

    engine::Ref<engine::AudioSource> audio;
    std::vector<engine::AudioClipPtr> clips;
    int CurrentClip = 0;
    engine::Ref<engine::GameObject> buttonPlay;
    engine::Ref<engine::ui::Image> img, img2;  // on foot, in the car
    engine::SpritePtr onImg, offImg;
    bool inCar = false;
    bool GoPlay = false;
    bool firstPlay = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The radio button.
    void onMus();
    // The door buttons: getting into a car and leaving it.
    void GoCar();
    void ExitCar();

private:
    engine::ui::Image* currentImage() const;
    void showImages();
};
