/*
 * Runs the radio through onMus, which is both the switch and the track advance: it stops a playing
 * source, and on a silent one picks a clip and starts it. GoPlay records that the radio is meant
 * to be on, so Update moves on after a track that ran out but leaves a switched-off radio silent.
 */
#include "game/core/musicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/core/Show.h"

void musicManager::Awake() {
    if (!audio) audio = GetComponent<engine::AudioSource>();
}

void musicManager::Start() {
    showImages();
    // With a silent source this switches the radio on as the scene starts.
    onMus();
}

void musicManager::Update() {
    if (GoPlay && audio && !audio->isPlaying()) onMus();
}

void musicManager::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kListenerTag)) Show(buttonPlay, true);
}

void musicManager::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kListenerTag)) Show(buttonPlay, false);
}

engine::ui::Image* musicManager::currentImage() const {
    return inCar ? img2.get() : img.get();
}

void musicManager::onMus() {
    if (!audio) return;
    if (audio->isPlaying()) {
        if (auto* image = currentImage()) image->sprite = offImg;
        audio->Stop();
        // Must go with the stop, or Update would start the next track a frame later.
        GoPlay = false;
        return;
    }
    int count = static_cast<int>(clips.size());
    if (firstPlay) {
        CurrentClip = engine::Random::Range(0, count);
        firstPlay = false;
    } else {
        CurrentClip += 1;
        if (CurrentClip >= count) CurrentClip = 0;
    }
    if (auto* image = currentImage()) image->sprite = onImg;
    if (!clips.empty()) {
        audio->setLoop(false);
        audio->setClip(clips[CurrentClip]);
        audio->Play();
    }
    GoPlay = true;
}

void musicManager::GoCar() {
    inCar = true;
    // Copied before the swap, because onMus updates only the image then in use.
    if (img && img2) img2->sprite = img->sprite;
    showImages();
}

void musicManager::ExitCar() {
    if (img && img2) img->sprite = img2->sprite;
    inCar = false;
    showImages();
}

// The button shows the image of the player's current state only.
void musicManager::showImages() {
    if (img) img->gameObject().SetActive(!inCar);
    if (img2) img2->gameObject().SetActive(inCar);
}
