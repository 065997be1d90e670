// The intro of a first drive: the preview camera's clips over the district,
// the driver choice and skip screen, and the stunt tutorial it may open.
#include <memory>
#include <string>

#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/drive/GamePreview.h"
#include "game/drive/PreviewGame.h"
#include "game/drive/PreviewManager.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using uikit::Call;

namespace scenes {
namespace {

// A camera move from `from` to `to` over `seconds`, looking at `at` all the way.
engine::AnimationClipPtr cameraMove(const std::string& name, float seconds, Vec3 from, Vec3 to,
                                    Vec3 at) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = seconds;
    constexpr int kSteps = 4;  // keys along the way, so the view keeps turning towards `at`
    engine::TransformTrack track;
    for (int i = 0; i <= kSteps; ++i) {
        float t = float(i) / kSteps;
        Vec3 p = engine::Lerp(from, to, t);
        track.keys.push_back({t * seconds, p, Quat::LookRotation(at - p)});
    }
    clip->tracks.push_back(std::move(track));
    return clip;
}

// Three moves around the district's start: high over it, low along the street
// ahead, and down to the car's chase view.
void addPreviewClips(engine::Animation& anim) {
    Vec3 p{};
    Quat heading{};
    if (GameObject* spawn = GameObject::Find("SpawnPos" + std::to_string(Config::mapNumber))) {
        p = spawn->transform().position();
        heading = spawn->transform().rotation();
    }
    Vec3 f = heading * Vec3::forward(), r = heading * Vec3::right(), up = Vec3::up();
    anim.AddClip(cameraMove("Preview 1", 3, p - f * 70 - r * 70 + up * 60,
                            p - f * 70 + r * 70 + up * 60, p));
    anim.AddClip(cameraMove("Preview 2", 2.5f, p + f * 120 + up * 8, p + f * 40 + up * 5, p));
    anim.AddClip(
        cameraMove("Preview 3", 2, p - f * 30 + up * 14, p - f * 9 + up * 3.5f, p + up * 1));
}

// The intro's screen: who drives, or skip.
GameObject* buildPreviewScreen(engine::Transform& parent, engine::Ref<PreviewGame> intro) {
    GameObject* screen = uikit::Canvas("PreviewUI", 3);
    screen->transform().SetParent(&parent, false);
    engine::Transform& t = screen->transform();
    uikit::Label(t, "PreviewTitle", "WELCOME TO THE CITY",
                 {.position = {0, -50}, .size = {1000, 80}, .anchor = {0.5f, 1}}, 54);
    uikit::Label(t, "PreviewQuestion", "Who takes the wheel?",
                 {.position = {0, -120}, .size = {800, 50}, .anchor = {0.5f, 1}}, 30);
    uikit::Buttons(t, {{"selectMan",
                        "HIM",
                        {.position = {-170, 60}, .size = {260, 80}, .anchor = {0.5f, 0}},
                        Call(intro, &PreviewGame::selectMan)},
                       {"selectGirl",
                        "HER",
                        {.position = {170, 60}, .size = {260, 80}, .anchor = {0.5f, 0}},
                        Call(intro, &PreviewGame::selectGirl)},
                       {"Skip",
                        "SKIP",
                        {.position = {-40, 40}, .size = {180, 60}, .anchor = {1, 0}},
                        Call(intro, &PreviewGame::Skip),
                        uikit::kButtonDark}});
    return screen;
}

}  // namespace

IntroPreview BuildIntroPreview(engine::World& world, const DriveCameras& cameras,
                               const DriveControllers& c, const DrivingScreen& driving) {
    if (!world.HasResource("Tutorial")) world.RegisterResource("Tutorial", BuildStuntTutorial);
    IntroPreview out;
    GameObject* preview = GameObject::Create("Preview");
    out.preview = preview;
    GameObject* camera = GameObject::Create("PreviewCamera", &preview->transform());
    out.camera = camera;
    auto* view = camera->AddComponent<engine::Camera>([](engine::Camera& cam) {
        cam.fieldOfView = 55;
        cam.farClipPlane = 1500;
        cam.depth = 1;  // over the car's camera while the intro plays
    });
    auto* anim = camera->AddComponent<engine::Animation>();
    anim->unscaledTime = true;
    addPreviewClips(*anim);

    if (Config::wasPreview) {
        // The intro was skipped earlier in this run: straight to the game.
        auto* leave = preview->AddComponent<GamePreview>();
        leave->preview = preview;
        leave->previewCam = view;
        leave->cam = cameras.carCamera->GetComponent<engine::Camera>();
        leave->allUI = driving.canvas;
        return out;
    }
    auto* intro = preview->AddComponent<PreviewGame>();
    out.screen = buildPreviewScreen(preview->transform(), intro);
    intro->preview = preview;
    intro->game = driving.canvas;
    intro->firstPreview = camera;
    intro->nextPreview = out.screen;
    intro->moveon = c.spawner;
    auto* clips = camera->AddComponent<PreviewManager>();
    clips->Game = driving.canvas;
    clips->preview = preview;
    clips->anim = anim;
    clips->countAnims = 3;
    driving.canvas->SetActive(false);
    return out;
}

}  // namespace scenes
