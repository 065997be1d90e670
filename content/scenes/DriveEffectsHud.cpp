// The driving screen's drift meter, coin and star counters, nitro bar and
// button, slow-motion and rewind buttons, and the wiring of the components
// behind them: the drift scorer on "Drifting", the slow-motion controller,
// the rewind and the nitro tank of the spawner's car.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_Camera.h"
#include "game/core/sfxPlay.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/DriveEffectKeys.h"
#include "game/drive/LabelPop.h"
#include "game/drive/RewindManager.h"
#include "game/drive/SelectCar.h"
#include "game/drive/addScore.h"
#include "game/drive/coinsCollected.h"
#include "game/drive/nitro.h"
#include "game/drive/stoptime.h"
#include "game/traffic/TrafficLaneManager.h"

using engine::GameObject;
using uikit::Place;

namespace scenes {
namespace {

constexpr engine::Color kMeterColor{1.0f, 0.55f, 0.1f, 1};
constexpr engine::Color kLadderColor{1.0f, 0.85f, 0.2f, 1};
constexpr engine::Color kCoinColor{1.0f, 0.85f, 0.3f, 1};
constexpr engine::Color kNitroColor{0.35f, 0.7f, 1.0f, 1};
constexpr engine::Color kBarBack{0.05f, 0.07f, 0.12f, 0.7f};

// A round sprite: a ring (inner > 0) or a disc (inner 0), soft at its edges.
engine::SpritePtr RoundSprite(int size, float inner) {
    auto texture = engine::Texture2D::Create(size, size);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = std::hypot(x - c, y - c) / c;  // 0 at the centre, 1 at the edge
            float a = std::clamp((1 - r) * c, 0.0f, 1.0f);
            if (inner > 0) a = std::min(a, std::clamp((r - inner) * c, 0.0f, 1.0f));
            texture->SetPixel(x, y, {1, 1, 1, a});
        }
    texture->Apply();
    return engine::Sprite::Create(texture);
}

engine::ui::Image* RoundImage(engine::Transform& parent, const char* name, const Place& place,
                              const engine::SpritePtr& sprite, engine::Color color) {
    GameObject* go = uikit::PlacedPanel(parent, name, color, place);
    auto* image = go->GetComponent<engine::ui::Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

// A button that acts while it is held: pressed and released call the pair.
engine::ui::Button* HeldButton(engine::Transform& parent, const char* name, const char* label,
                               const Place& place, std::function<void()> press,
                               std::function<void()> release) {
    auto* b = uikit::Button(parent, name, label, place, nullptr, uikit::kButtonDark);
    b->onPress.AddListener(std::move(press));
    b->onRelease.AddListener(std::move(release));
    return b;
}

// --- the game's own small sounds, made once ---

constexpr float kRate = float(engine::AudioClip::kFrequency);

void RegisterOnce(const char* name, engine::AudioClipPtr (*make)()) {
    if (!engine::AudioClips::Has(name)) engine::AudioClips::Register(name, make());
}

// A rushing hiss that loops: filtered noise with a low rumble.
engine::AudioClipPtr NitroHiss() {
    std::vector<float> s(std::size_t(kRate * 1.0f));
    std::uint32_t seed = 0x9e3779b9u;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        float noise = float(seed >> 8) / 8388608.f - 1.f;
        low += 0.08f * (noise - low);
        float t = float(i) / kRate;
        s[i] = 0.35f * (noise - low) * 0.6f + 0.25f * std::sin(6.2831853f * 55 * t);
    }
    return engine::AudioClip::FromMono("nitro", s);
}

// Two bright notes, the coins of a banked drift.
engine::AudioClipPtr BankChime() {
    std::vector<float> s(std::size_t(kRate * 0.45f));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        float hz = t < 0.12f ? 1318.5f : 1975.5f;
        float since = t < 0.12f ? t : t - 0.12f;
        s[i] = 0.4f * std::exp(-since * 9) * std::sin(6.2831853f * hz * t);
    }
    return engine::AudioClip::FromMono("driftBank", s);
}

// A rising sweep for a nitro pickup.
engine::AudioClipPtr PickupSweep() {
    std::vector<float> s(std::size_t(kRate * 0.35f));
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        phase += 6.2831853f * (400 + 2400 * t) / kRate;
        s[i] = 0.35f * std::min(1.0f, (0.35f - t) * 10) * std::sin(phase);
    }
    return engine::AudioClip::FromMono("nitroPickup", s);
}

// --- the widgets ---

// The drift meter at the top centre: the ring, the drift's points inside it,
// the ladder label beside it and the pop-up template below it.
void BuildDriftMeter(engine::Transform& canvas, DriftAmount& drift) {
    GameObject* meter = uikit::Panel(canvas, "DriftCanvas", {0, 0, 0, 0});
    engine::Transform& m = meter->transform();
    drift.driftCanvas = meter;
    const Place ring{.position = {0, -20}, .size = {150, 150}, .anchor = {0.5f, 1}};
    auto* wheel = RoundImage(m, "DriftWheel", ring, RoundSprite(128, 0.72f), kMeterColor);
    wheel->type = engine::ui::ImageType::Filled;
    wheel->fillMethod = engine::ui::FillMethod::Radial360;
    wheel->fillAmount = 0;
    drift.driftWheel = wheel;
    drift.driftText = uikit::Label(m, "DriftText", "",
                                   {.position = {0, -70}, .size = {150, 50}, .anchor = {0.5f, 1}},
                                   30, uikit::kText);
    drift.driftText->fontStyle = engine::FontStyle::Bold;
    auto* ladder = uikit::Label(m, "DriftX", "1X",
                                {.position = {150, -55}, .size = {130, 80}, .anchor = {0.5f, 1}},
                                52, kLadderColor);
    ladder->fontStyle = engine::FontStyle::Bold;
    ladder->gameObject().SetActive(false);
    drift.driftXText = ladder;
    drift.driftXPop = ladder->gameObject().AddComponent<LabelPop>();
    auto* popup = uikit::Label(m, "DriftScore", "+0",
                               {.position = {0, -185}, .size = {400, 60}, .anchor = {0.5f, 1}}, 44,
                               drift.completeColor);
    popup->fontStyle = engine::FontStyle::Bold;
    popup->gameObject().AddComponent<addScore>([](addScore& a) {
        a.speedMove = 60;
        a.speedAlpha = 0.7f;
    });
    // The template itself stays hidden: its copies rise and fade.
    popup->gameObject().SetActive(false);
    drift.addText = popup;
}

// The coin balance (the drift scorer's total) and the star counter, top right.
void BuildCounters(engine::Transform& canvas, DriftAmount& drift) {
    auto disc = RoundSprite(64, 0);
    RoundImage(canvas, "CoinIcon", {.position = {-40, -35}, .size = {40, 40}, .anchor = {1, 1}},
               disc, kCoinColor);
    drift.driftCoins = uikit::Label(canvas, "Coins", "0",
                                    {.position = {-90, -30}, .size = {220, 50}, .anchor = {1, 1}},
                                    34, kCoinColor, engine::TextAnchor::MiddleRight);
    drift.driftCoins->fontStyle = engine::FontStyle::Bold;
    drift.driftCoins->outlineWidth = 2;

    // Stars: the count sits left of its icon, on the anchor for its number of
    // digits, so it stays the same distance from the icon as it grows.
    constexpr float kStarIconRight = -330, kStarIcon = 30, kDigit = 17, kGap = 8;
    RoundImage(
        canvas, "StarIcon",
        {.position = {kStarIconRight, -40}, .size = {kStarIcon, kStarIcon}, .anchor = {1, 1}}, disc,
        {0.75f, 0.85f, 1.0f, 1});
    GameObject* stars = GameObject::Create("Stars", &canvas);
    auto* counter = stars->AddComponent<coinsCollected>();
    constexpr engine::Color kStarColor{0.75f, 0.85f, 1.0f, 1};
    // Each anchor is centred where a count of its digits ends a gap left of the icon.
    auto centred = [](engine::ui::Text* label, float x) {
        auto* rect = label->gameObject().GetComponent<engine::ui::RectTransform>();
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {x, -55};
    };
    const float right = kStarIconRight - kStarIcon - kGap;
    for (int digits = 1; digits <= 4; ++digits) {
        auto* anchor =
            uikit::Label(canvas, "StarsAt" + std::to_string(digits), "",
                         {.size = {kDigit * digits + 4, 50}, .anchor = {1, 1}}, 28, kStarColor);
        centred(anchor, right - kDigit * digits * 0.5f);
        counter->pos[std::size_t(digits - 1)] = anchor;
    }
    counter->texto = uikit::Label(canvas, "StarsCount", "0",
                                  {.size = {kDigit * 4 + 4, 50}, .anchor = {1, 1}}, 28, kStarColor);
    counter->texto->fontStyle = engine::FontStyle::Bold;
    centred(counter->texto.get(), right - kDigit * 0.5f);
}

// The nitro bar and its held button, above the gas pedal.
void BuildNitroControls(engine::Transform& carUI, nitro& tank) {
    GameObject* panel = uikit::Panel(carUI, "NitroUI", {0, 0, 0, 0});
    engine::Transform& p = panel->transform();
    tank.nitroUI = panel;
    const Place bar{.position = {-40, 310}, .size = {300, 22}, .anchor = {1, 0}};
    uikit::PlacedPanel(p, "NitroBarBack", kBarBack, bar)
        ->GetComponent<engine::ui::Image>()
        ->raycastTarget = false;
    auto* fill =
        uikit::PlacedPanel(p, "NitroBar", kNitroColor, bar)->GetComponent<engine::ui::Image>();
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->raycastTarget = false;
    tank.fillNitro = fill;
    engine::Ref<nitro> t = &tank;
    auto* button = HeldButton(
        p, "Nitro", "NITRO", {.position = {-40, 210}, .size = {140, 90}, .anchor = {1, 0}},
        [t] {
            if (t) t->ClickNitro();
        },
        [t] {
            if (t) t->ExitNitro();
        });
    auto* graphic = button->gameObject().GetComponent<engine::ui::Image>();
    graphic->color = kNitroColor;
    tank.NITROBUTTON = graphic;
    GameObject* sound = GameObject::Create("NitroSound", &tank.transform());
    tank.NitroSound = sound->AddComponent<engine::AudioSource>([](engine::AudioSource& s) {
        s.playOnAwake = false;
        s.setLoop(true);
        s.setClip(engine::AudioClips::Load("nitro"));
    });
}

// The slow-motion and rewind buttons above the steering buttons, and the
// rewind's overlays: one over the other controls, one a banner.
void BuildTimeControls(engine::Transform& carUI, stoptime& slowMotion, RewindManager& rewind) {
    GameObject* block = uikit::Panel(carUI, "RewindBlock", {0, 0, 0, 0.001f}, false);
    rewind.block1 = block;
    GameObject* banner =
        uikit::PlacedPanel(carUI, "RewindBanner", {0.05f, 0.07f, 0.12f, 0.6f},
                           {.position = {0, -200}, .size = {360, 70}, .anchor = {0.5f, 1}}, false);
    banner->GetComponent<engine::ui::Image>()->raycastTarget = false;
    uikit::Label(banner->transform(), "RewindText", "\u25C0\u25C0 REWIND", {.size = {360, 70}}, 40);
    rewind.block2 = banner;
    engine::Ref<stoptime> s = &slowMotion;
    engine::Ref<RewindManager> r = &rewind;
    HeldButton(
        carUI, "SlowMotion", "SLOW-MO",
        {.position = {40, 180}, .size = {120, 80}, .anchor = {0, 0}},
        [s] {
            if (s) s->EnterStop();
        },
        [s] {
            if (s) s->ExitStop();
        });
    HeldButton(
        carUI, "Rewind", "REWIND", {.position = {180, 180}, .size = {120, 80}, .anchor = {0, 0}},
        [r] {
            if (r) r->rewindOn();
        },
        [r] {
            if (r && r->isRewinding()) r->rewindOff();
        });
}

}  // namespace

DriveEffectsHud BuildDriveEffectsHud(const DriveServices& services,
                                     const DriveControllers& controllers,
                                     const DrivingScreen& driving) {
    RegisterOnce("nitro", NitroHiss);
    RegisterOnce("driftBank", BankChime);
    RegisterOnce("nitroPickup", PickupSweep);
    DriveEffectsHud out;
    engine::Transform& canvas = driving.canvas->transform();
    GameObject* root = uikit::Panel(driving.carUI->transform(), "DriveEffects", {0, 0, 0, 0});
    out.root = root;
    if (services.drift) {
        BuildDriftMeter(canvas, *services.drift);
        out.driftCanvas = services.drift->driftCanvas;
        // The counters sit with the controls: the pause panel covers them.
        BuildCounters(driving.controls->transform(), *services.drift);
    }
    if (services.slowMotion) {
        GameObject& stop = services.slowMotion->gameObject();
        auto* grading = stop.AddComponent<engine::ColorGrading>();
        grading->setEnabled(false);
        services.slowMotion->color = grading;
    }
    out.rewind = GameObject::Create("RewindManager")->AddComponent<RewindManager>();
    if (controllers.spawner) out.tank = controllers.spawner->gameObject().GetComponent<nitro>();
    if (out.tank) BuildNitroControls(root->transform(), *out.tank);
    if (services.slowMotion)
        BuildTimeControls(root->transform(), *services.slowMotion, *out.rewind);
    // On the spawner's object, which stays active: a key let go on foot still counts.
    if (controllers.spawner)
        out.keys = controllers.spawner->gameObject().AddComponent<DriveEffectKeys>();
    return out;
}

void WireDriveEffects(const DriveScene& s) {
    if (DriftAmount* drift = s.services.drift.get()) {
        drift->gameplayCanvas = s.driving.controls;
        drift->manager = s.services.race;
        drift->sfx = s.controllers.sfx;
        drift->addSFX = engine::AudioClips::Load("driftBank");
    }
    if (RewindManager* rewind = s.effects.rewind.get()) {
        rewind->stopTime = s.services.slowMotion;
        rewind->moveon = s.controllers.spawner;
        rewind->cam = s.cameras.chase;
        if (GameObject* lanes = GameObject::Find("TrafficLaneManager"))
            rewind->traffic = lanes->GetComponent<TrafficLaneManager>();
    }
    if (nitro* tank = s.effects.tank.get()) tank->moveOn = s.controllers.spawner;
    if (DriveEffectKeys* keys = s.effects.keys.get()) {
        keys->spawner = s.controllers.spawner;
        keys->slowMotion = s.services.slowMotion;
        keys->rewind = s.effects.rewind;
        keys->tank = s.effects.tank;
    }
}

}  // namespace scenes
