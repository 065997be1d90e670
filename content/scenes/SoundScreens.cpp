/*
 * Builds the objects that make or control sound, plus two small additions to the menu and loading
 * panels, and wires their components together. Each builder creates its objects, attaches the
 * components and returns handles to what it made. Callbacks that run later hold engine::Ref
 * handles and test them before use, where a raw pointer could outlive its object. Clips are looked
 * up by name, and one that is absent is left out without stopping the build. BuildRadio reads the
 * driving controls and the car spawner from the scene, so both have to be filled in before it is
 * called.
 */
#include "content/scenes/SoundScreens.h"

#include <cmath>
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/HighScoreMenu.h"
#include "game/core/IconsChange.h"
#include "game/core/MusicOn.h"
#include "game/core/MusicPlayer.h"
#include "game/core/Options.h"
#include "game/core/RateBTN.h"
#include "game/core/gameplayMusic.h"
#include "game/core/musicManager.h"
#include "game/core/sfxPlay.h"
#include "game/drive/SelectCar.h"

using engine::GameObject;
using engine::Vec3;
using uikit::Place;

namespace scenes {
namespace {

// Calls the radio's door hooks whenever the driver gets into a car or out of
// one, whichever way (the door button, the E key, a respawn on foot).
class RadioDoorWatch : public engine::Component {
public:
    // Its inCar flag is the one followed; the radio's own flag is what gets brought into line.
    engine::Ref<SelectCar> spawner;
    engine::Ref<musicManager> radio;

    // Compares the two flags instead of hooking each way in or out, so a new way of leaving a car
    // needs no change here. The hook runs again each frame while the flags differ, so GoCar and
    // ExitCar have to leave the radio's inCar matching.
    void Update() override {
        if (!spawner || !radio) return;
        if (spawner->inCar == radio->inCar) return;
        if (spawner->inCar)
            radio->GoCar();
        else
            radio->ExitCar();
    }
};

// A music note on a round badge, struck through for "off".
engine::SpritePtr RadioIcon(bool on) {
    constexpr int n = 64;
    auto tex = engine::Texture2D::Create(n, n);
    // The loop below skips pixels outside the circle, so they keep this transparent fill.
    tex->Fill({0, 0, 0, 0});
    engine::Color badge =
        on ? engine::Color{0.15f, 0.65f, 0.3f, 1} : engine::Color{0.3f, 0.3f, 0.34f, 1};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Indexes run from 0 to 63, so their middle is 31.5 and the badge comes out
            // symmetrical. Pixel (0, 32) has dx = -31.5, which puts it past the radius of 31 and
            // leaves it clear.
            float dx = x - 31.5f, dy = y - 31.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r > 31) continue;
            engine::Color c = badge;
            // The note: a head low left, a stem up its right side, a flag at the top.
            float hx = x - 26.0f, hy = (y - 20.0f) * 1.3f;
            // The 1.3 stretch of hy flattens the circle into an oval: about 7.7 pixels to each
            // side of x = 26, but only about 6 above and below y = 20.
            bool head = hx * hx + hy * hy < 60;
            bool stem = x >= 31 && x <= 34 && y >= 20 && y <= 48;
            // A triangle that narrows upward: at y = 40 it reaches x = 42, at y = 48 only x = 34,
            // where it meets the stem.
            bool flag = y >= 40 && y <= 48 && x >= 34 && x <= 34 + (48 - y);
            if (head || stem || flag) c = engine::Color::white();
            // Comes after the note so that the stroke covers it. dx + dy equals x + y - 63, so the
            // band takes the pixels whose x + y lies between 60 and 66.
            if (!on && std::abs(dx + dy) < 3.5f) c = {0.9f, 0.2f, 0.2f, 1};
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex);
    sprite->name = on ? "RadioOn" : "RadioOff";
    return sprite;
}

// A slider as the panels draw it: a dark track with a filled bar that follows the value.
engine::ui::Slider* VolumeSlider(engine::Transform& parent, const std::string& name,
                                 const std::string& caption, float y) {
    uikit::Label(parent, name + "Caption", caption, {.position = {-330, y}, .size = {220, 50}}, 28,
                 uikit::kText, engine::TextAnchor::MiddleRight);
    GameObject* track = uikit::PlacedPanel(parent, name, {0.12f, 0.14f, 0.2f, 1},
                                           {.position = {90, y}, .size = {560, 44}});
    auto* slider = track->AddComponent<engine::ui::Slider>();
    GameObject* fillObject = uikit::Panel(track->transform(), name + "Fill", uikit::kButton);
    auto* fill = fillObject->GetComponent<engine::ui::Image>();
    // Pointer hits pass through the bar to the track, where the slider itself sits.
    fill->raycastTarget = false;
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    // The bar moves only through the listener below, so it stays empty until the slider first
    // reports a change.
    fill->fillAmount = 0;
    engine::Ref<engine::ui::Slider> self = slider;
    engine::Ref<engine::ui::Image> bar = fill;
    // Reads normalizedValue instead of the value passed in, because fillAmount runs from 0 to 1
    // whatever the slider's range: 5 on a range of 0 to 10 fills half the bar.
    slider->onValueChanged.AddListener([self, bar](float) {
        if (self && bar) bar->fillAmount = self->normalizedValue();
    });
    return slider;
}

}  // namespace

ObjectRef BuildMenuMusic() {
    GameObject* go = GameObject::Create("Music");
    go->AddComponent<engine::AudioSource>([](engine::AudioSource& s) { s.playOnAwake = false; });
    go->AddComponent<MusicOn>();
    return go;
}

// HighScoreMenu goes on the label's own object and is handed that label to write to; the text
// starts out empty.
void AddHighScoreLabel(engine::Transform& mainPanel) {
    auto* label = uikit::Label(mainPanel, "HighScore", "",
                               {.position = {52, -160}, .size = {600, 32}, .anchor = {0, 1}}, 22,
                               {0.8f, 0.9f, 1, 1}, engine::TextAnchor::MiddleLeft);
    label->gameObject().AddComponent<HighScoreMenu>()->text = label;
}

// The pictures share one position and size, so they would cover each other if shown together;
// IconsChange gets them in the order of the array.
void AddLoadingPictures(engine::Transform& loadingPanel) {
    struct Picture {
        const char* tip;
        engine::Color color;
    };
    const Picture pictures[] = {
        {"TIP: HOLD DRIFT THROUGH A CORNER - EVERY SLIDE PAYS COINS", {0.85f, 0.45f, 0.1f, 1}},
        {"TIP: LEAVE THE CAR WITH E AND TAKE ANY PARKED ONE", {0.2f, 0.5f, 0.85f, 1}},
        {"TIP: RAMPS, FLIPS AND LONG FLIGHTS ARE STUNTS", {0.55f, 0.25f, 0.75f, 1}},
        {"TIP: STAND BY A RADIO TO PUT ON SOME MUSIC", {0.2f, 0.65f, 0.35f, 1}},
    };
    std::vector<engine::Ref<GameObject>> shown;
    int i = 0;
    for (const Picture& p : pictures) {
        GameObject* picture = uikit::PlacedPanel(
            loadingPanel, "LoadingPicture" + std::to_string(i++), p.color,
            {.position = {0, 120}, .size = {900, 70}, .anchor = {0.5f, 0}}, false);
        uikit::Label(picture->transform(), "Tip", p.tip, {.size = {880, 60}}, 26);
        shown.emplace_back(picture);
    }
    loadingPanel.gameObject().AddComponent<IconsChange>()->img = std::move(shown);
}

// The order matters: the sliders come first because Options is given both while it is being added,
// and the volume listeners come last because they need the finished Options. A slider change
// raised while Options is being added therefore moves the bar but does not call changeVolume or
// changeMusicVolume.
SoundPanel BuildSoundPanel(engine::Transform& pausePanel, const engine::Ref<sfxPlay>& sfx) {
    SoundPanel out;
    GameObject* panel = uikit::Panel(pausePanel, "SoundUI", {0.04f, 0.05f, 0.09f, 0.96f}, false);
    out.panel = panel;
    engine::Transform& p = panel->transform();
    uikit::Label(p, "SoundTitle", "SOUND",
                 {.position = {0, -90}, .size = {600, 80}, .anchor = {0.5f, 1}}, 56);
    auto* effects = VolumeSlider(p, "EffectsVolume", "EFFECTS", 90);
    auto* music = VolumeSlider(p, "MusicVolume", "MUSIC", 0);
    auto* options = panel->AddComponent<Options>([&](Options& o) {
        o.volume = effects;
        o.music = music;
    });
    out.options = options;
    engine::Ref<Options> handler = options;
    effects->onValueChanged.AddListener([handler](float) {
        if (handler) handler->changeVolume();
    });
    music->onValueChanged.AddListener([handler](float) {
        if (handler) handler->changeMusicVolume();
    });
    uikit::Label(p, "SoundHint", "THE NEW VOLUMES PLAY WHEN YOU RESUME",
                 {.position = {0, -80}, .size = {800, 40}}, 22, {0.8f, 0.8f, 0.85f, 1});

    // Null when there is no such clip; both buttons below test for that and then work silently.
    auto click = engine::AudioClips::Has("click") ? engine::AudioClips::Load("click") : nullptr;
    ObjectRef self = panel;
    auto* rate =
        uikit::Button(p, "rate", "RATE THE GAME", {.position = {-170, -170}, .size = {300, 70}}, {},
                      uikit::kButtonDark);
    // The button is made with an empty click action because RateBTN lives on the button's own
    // object, which has to exist before the call can be bound.
    auto* rateButton = rate->gameObject().AddComponent<RateBTN>();
    rate->onClick.AddListener(uikit::Call(engine::Ref<RateBTN>(rateButton), &RateBTN::rate));
    // The lambda copies the sfx handle, so it does not depend on the caller's variable after this
    // builder returns.
    uikit::Button(p, "closeSound", "BACK", {.position = {170, -170}, .size = {300, 70}},
                  [self, sfx, click] {
                      if (sfx && click) sfx->play(click);
                      if (self) self->SetActive(false);
                  });
    // A child of the pause panel, not of SoundUI, so it can still be pressed while SoundUI is
    // switched off.
    uikit::Button(
        pausePanel, "openSound", "SOUND",
        {.position = {40, 40}, .size = {180, 56}, .anchor = {0, 0}},
        [self, sfx, click] {
            if (sfx && click) sfx->play(click);
            if (self) self->SetActive(true);
        },
        uikit::kButtonDark);
    return out;
}

Radio BuildRadio(const DriveScene& scene, Vec3 position, float yaw) {
    Radio out;
    GameObject* box = GameObject::Create("Radio");
    box->transform().SetPositionAndRotation(position, engine::Quat::Euler(0, yaw, 0));
    out.box = box;
    // Places a part in the radio's local space, so the position and yaw set on the box carry all
    // the parts along. The box itself stays unscaled, which keeps the sizes below in plain units.
    auto part = [&](engine::PrimitiveType type, const char* name, Vec3 at, Vec3 scale,
                    engine::Color c) {
        GameObject* go =
            engine::CreatePrimitive(type, name, engine::Material::Create(c), &box->transform());
        go->transform().setLocalPosition(at);
        go->transform().setLocalScale(scale);
        return go;
    };
    // The stand reaches from the ground to 0.9, exactly where the boombox (centre 1.2, height 0.6)
    // begins; move one and the other has to follow.
    part(engine::PrimitiveType::Cube, "Stand", {0, 0.45f, 0}, {1.6f, 0.9f, 0.8f},
         {0.25f, 0.22f, 0.2f});
    part(engine::PrimitiveType::Cube, "Boombox", {0, 1.2f, 0}, {1.4f, 0.6f, 0.45f},
         {0.1f, 0.1f, 0.12f});
    for (float x : {-0.42f, 0.42f}) {
        GameObject* speaker = part(engine::PrimitiveType::Cylinder, "Speaker", {x, 1.2f, -0.24f},
                                   {0.4f, 0.03f, 0.4f}, {0.55f, 0.55f, 0.6f});
        // A cylinder stands upright by default; the quarter turn about x makes its flat end face
        // forward from the boombox.
        speaker->transform().setLocalRotation(engine::Quat::Euler(90, 0, 0));
    }
    part(engine::PrimitiveType::Cube, "Antenna", {0.55f, 1.75f, 0}, {0.04f, 0.6f, 0.04f},
         {0.7f, 0.7f, 0.75f});
    // Something solid to bump into, and the reach of the radio's button around it.
    GameObject* solid = GameObject::Create("RadioBody", &box->transform());
    // Covers the ground up to 1.5, the boombox's top; the antenna sticks out above it. It sits on
    // a child object, apart from the trigger on the box.
    solid->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {1.6f, 1.5f, 0.8f};
        b.center = {0, 0.75f, 0};
    });
    // Reaches 5 units to each side of the radio and from the ground up to 4. It shares its object
    // with the musicManager added below.
    box->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.isTrigger = true;
        b.size = {10, 4, 10};
        b.center = {0, 2, 0};
    });
    box->AddComponent<engine::AudioSource>([](engine::AudioSource& s) { s.playOnAwake = false; });
    box->AddComponent<gameplayMusic>()->hearingDistance = 45;

    // The button, above the door button on the right; one image on foot, one in the car.
    engine::Transform& canvas = scene.driving.controls->transform();
    // A fully transparent holder anchored to the bottom right corner; the two real buttons are its
    // children, so switching it off hides both.
    GameObject* buttons =
        uikit::PlacedPanel(canvas, "RadioButton", {0, 0, 0, 0},
                           {.position = {-40, 330}, .size = {96, 96}, .anchor = {1, 0}}, false);
    out.buttons = buttons;
    auto onSprite = RadioIcon(true), offSprite = RadioIcon(false);
    auto* radio = box->AddComponent<musicManager>([&](musicManager& m) {
        // Tracks that are absent leave no gap: with only ost1 and ost3 present, clips holds two
        // entries, at 0 and 1. The list can also end up empty.
        for (int i = 1; i <= 3; ++i) {
            std::string name = "ost" + std::to_string(i);
            if (engine::AudioClips::Has(name)) m.clips.push_back(engine::AudioClips::Load(name));
        }
        m.buttonPlay = buttons;
        m.onImg = onSprite;
        m.offImg = offSprite;
    });
    out.radio = radio;
    engine::Ref<musicManager> handle = radio;
    // Both buttons lie on the same spot and call the same onMus. They come after the manager
    // because the click needs its handle, so img and img2 are filled in only here, after the
    // manager was added.
    for (const char* name : {"onMus", "onMusCar"}) {
        auto* button =
            uikit::Button(buttons->transform(), name, "", {.size = {96, 96}},
                          uikit::Call(handle, &musicManager::onMus), engine::Color::white());
        auto* image = button->GetComponent<engine::ui::Image>();
        image->sprite = offSprite;
        (std::string(name) == "onMus" ? radio->img : radio->img2) = image;
    }
    GameObject* watch = GameObject::Create("RadioDoors", &box->transform());
    watch->AddComponent<RadioDoorWatch>([&](RadioDoorWatch& w) {
        // Copied once, at build time: a spawner put into the scene later does not reach the watch,
        // which then stays idle.
        w.spawner = scene.controllers.spawner;
        w.radio = handle;
    });
    return out;
}

// Built like the radio but with no trigger or button: MusicPlayer is given the song and the range
// of waits.
ObjectRef BuildStreetOrgan(Vec3 position, float yaw) {
    GameObject* organ = GameObject::Create("StreetOrgan");
    organ->transform().SetPositionAndRotation(position, engine::Quat::Euler(0, yaw, 0));
    auto part = [&](engine::PrimitiveType type, const char* name, Vec3 at, Vec3 scale,
                    engine::Color c) {
        GameObject* go =
            engine::CreatePrimitive(type, name, engine::Material::Create(c), &organ->transform());
        go->transform().setLocalPosition(at);
        go->transform().setLocalScale(scale);
        return go;
    };
    part(engine::PrimitiveType::Cube, "Case", {0, 0.9f, 0}, {1.2f, 1.0f, 0.6f},
         {0.55f, 0.12f, 0.1f});
    // Centre and scale both grow by 0.05 per pipe. A cylinder is twice its y scale tall, so the
    // feet all stay at 1.3, just inside the case's top at 1.4, while the tips climb from 1.9 to
    // 2.3.
    for (int i = 0; i < 5; ++i)
        part(engine::PrimitiveType::Cylinder, "Pipe", {-0.4f + i * 0.2f, 1.6f + 0.05f * i, -0.1f},
             {0.12f, 0.3f + 0.05f * i, 0.12f}, {0.85f, 0.7f, 0.25f});
    // Turned about z so the axle runs sideways; a centre height of 0.35 with a diameter of 0.7
    // rests the wheels on the ground.
    for (float x : {-0.55f, 0.55f}) {
        GameObject* wheel = part(engine::PrimitiveType::Cylinder, "Wheel", {x, 0.35f, 0},
                                 {0.7f, 0.05f, 0.7f}, {0.2f, 0.15f, 0.1f});
        wheel->transform().setLocalRotation(engine::Quat::Euler(0, 0, 90));
    }
    organ->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
        b.size = {1.3f, 1.8f, 0.7f};
        b.center = {0, 0.9f, 0};
    });
    organ->AddComponent<engine::AudioSource>([](engine::AudioSource& s) { s.playOnAwake = false; });
    organ->AddComponent<gameplayMusic>()->hearingDistance = 30;
    organ->AddComponent<MusicPlayer>([](MusicPlayer& p) {
        // Without the clip, song keeps its default, while the waits are set either way.
        if (engine::AudioClips::Has("song")) p.song = {engine::AudioClips::Load("song")};
        p.minWait = 6;
        p.maxWait = 15;
    });
    return organ;
}

}  // namespace scenes
