// The "Tutorial" resource: the stunt tutorial's own strip high above the city
// (ground, a district-sized ramp, the trigger over its lip and the one past
// the landing), a car of the player's choice with its follow camera, and the
// tutorial's screen: the throttle and swipe hints, the fade and a skip button.
#include <string>

#include "content/city/CityGeometry.h"
#include "content/city/LevelData.h"
#include "content/scenes/DriveScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/core/sfxPlay.h"
#include "game/drive/StuntTutorial.h"
#include "game/stunts/StuntPreview.h"
#include "game/stunts/jumpchecker.h"

using engine::GameObject;
using engine::Vec3;

namespace scenes {
namespace {

// High over the city, so nothing of it is in the way.
constexpr Vec3 kOrigin{0, 800, 0};
constexpr float kRampAt = 120;  // m from the start: the ramp's middle
// The ground starts 20 m behind the car's start, so this length reaches z = 300 and not 320.
constexpr float kStripLength = 320;

// A solid box in two objects: the parent carries the collider at scale 1, and a child cube carries
// the look. Anything later hung under the returned object is then not stretched by the box's size.
GameObject* VisibleBox(const std::string& name, GameObject* parent, Vec3 centre, Vec3 size,
                       engine::Color color) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(centre);
    go->AddComponent<engine::BoxCollider>()->size = size;
    GameObject* look =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, name + "Look",
                                std::make_shared<engine::Material>(color), &go->transform());
    // Only the look is scaled; scaling the parent would multiply the collider's size a second
    // time.
    look->transform().setLocalScale(size);
    return go;
}

// Both of the strip's triggers report to the same StuntPreview, and `endJump` is what tells the
// landing's trigger from the one over the lip.
jumpchecker* Trigger(const std::string& name, GameObject* parent, Vec3 centre, Vec3 size,
                     StuntPreview& stunt, bool endJump) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(centre);
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
        b.size = size;
        b.isTrigger = true;
    });
    return go->AddComponent<jumpchecker>([&](jumpchecker& j) {
        j.stunt = &stunt;
        j.endJump = endJump;
    });
}

// Places are local to `world`, so the strip moves as a whole with kOrigin. The ramp's size comes
// from RampData's defaults, and both triggers are measured from its lip, so they follow if that
// size changes.
void BuildStrip(GameObject* world, StuntPreview& stunt) {
    // One metre thick and centred at -0.5, so the top lies at y = 0. Along z the centre is 320 / 2
    // - 20 = 140, which spans -20 to 300.
    VisibleBox("TutorialGround", world, {0, -0.5f, kStripLength / 2 - 20}, {24, 1, kStripLength},
               {0.32f, 0.34f, 0.38f, 1});
    city::RampData ramp;  // the districts' ramp
    GameObject* go = GameObject::Create("TutorialRamp", &world->transform());
    go->transform().setLocalPosition({0, 0, kRampAt});
    // One mesh serves the collider and the renderer, so the wheels meet exactly the slope that is
    // drawn.
    auto mesh = city::BuildRampMesh(ramp);
    go->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
    go->AddComponent<engine::MeshFilter>()->mesh = mesh;
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(
        std::make_shared<engine::Material>(engine::Color{0.95f, 0.55f, 0.12f, 1}));
    // kRampAt is the ramp's middle, so half its length further on is the lip.
    const float lip = kRampAt + ramp.length / 2;
    // Five metres high and centred 2.5 above the lip's height, so its lower edge is level with the
    // lip. It spans 4 to 6 m past it, where a car leaving the ramp is in the air.
    Trigger("JumpStop", world, {0, ramp.height + 2.5f, lip + 5}, {12, 5, 2}, stunt, false);
    // As wide as the ground and reaching from y = -2 to 10, so a car crosses it whether it has
    // landed or is still flying low. If the ramp or the 75 m grows, kStripLength must still leave
    // ground beneath it.
    Trigger("JumpEnd", world, {0, 4, lip + 75}, {24, 12, 4}, stunt, true);
}

// Builds the hints and the fade and hands them to `stunt`, which needs the objects themselves to
// switch them. `skip` is held by the button's callback after this function returns, hence a Ref
// and not a plain reference.
void BuildScreen(GameObject* root, StuntPreview& stunt, engine::Ref<StuntTutorial> skip) {
    GameObject* canvas = uikit::Canvas("TutorialCanvas", 6);
    // False keeps the canvas's local layout instead of recomputing it to hold its place in the
    // world.
    canvas->transform().SetParent(&root->transform(), false);
    engine::Transform& t = canvas->transform();
    uikit::Label(t, "TutorialTitle", "STUNT SCHOOL",
                 {.position = {0, -50}, .size = {900, 70}, .anchor = {0.5f, 1}}, 48);
    auto* gas = uikit::Label(t, "TutorialGas", "Full throttle at the ramp...",
                             {.position = {0, 120}, .size = {1000, 60}, .anchor = {0.5f, 0}}, 34);
    gas->outlineWidth = 2;
    stunt.swipeGas = &gas->gameObject();
    // A clear panel that only groups the arrow and the text, so one switch shows or hides both.
    // Being clear, it also lets taps through.
    GameObject* down = uikit::Panel(t, "TutorialSwipe", {0, 0, 0, 0});
    auto* arrow = uikit::Label(down->transform(), "TutorialSwipeArrow", "\u25BC",
                               {.position = {0, 40}, .size = {200, 200}}, 140, {1, 0.6f, 0.15f, 1});
    arrow->outlineWidth = 3;
    auto* hint =
        uikit::Label(down->transform(), "TutorialSwipeText",
                     "SWIPE DOWN TO FLIP\nin the air: flips, rolls and long flights pay coins",
                     {.position = {0, -110}, .size = {1100, 120}}, 36);
    hint->outlineWidth = 2;
    stunt.swipeDown = down;
    // Starts clear and inactive.
    GameObject* black = uikit::Panel(t, "TutorialFade", {0, 0, 0, 0}, false);
    auto* fade = black->GetComponent<engine::ui::Image>();
    // Panel decides this from the starting colour alone; stating it here keeps the fade from
    // catching taps once it darkens, whatever colour it starts with.
    fade->raycastTarget = false;
    stunt.black = fade;
    uikit::Button(t, "TutorialDone", "SKIP",
                  {.position = {-40, 40}, .size = {180, 60}, .anchor = {1, 0}},
                  uikit::Call(skip, &StuntTutorial::Done), uikit::kButtonDark);
}

}  // namespace

// Everything hangs under one root, the strip and car through TutorialWorld, so destroying the root
// removes the whole tutorial. The root also carries StuntPreview, whose fields are filled in step
// by step as the strip, car, camera and screen are made.
GameObject* BuildStuntTutorial() {
    GameObject* root = GameObject::Create("Tutorial");
    auto* skip = root->AddComponent<StuntTutorial>();
    auto* stunt = root->AddComponent<StuntPreview>();
    stunt->preview = root;
    stunt->sfx = root->AddComponent<sfxPlay>();
    stunt->audi = engine::AudioClips::Load("click");

    GameObject* world = GameObject::Create("TutorialWorld", &root->transform());
    world->transform().setPosition(kOrigin);
    BuildStrip(world, *stunt);
    // Made at a world position, since it has no parent yet, and 0.6 m up so that it drops onto its
    // wheels and doesn't start inside the ground.
    GameObject* car = engine::World::current().Instantiate("car" + std::to_string(Config::car),
                                                           kOrigin + Vec3{0, 0.6f, 0}, {});
    // Without a car resource for this index the tutorial is still built, but `car` and `rigid` are
    // left unset.
    if (car) {
        // True keeps the world position; with false the 800 m of kOrigin would be added twice.
        car->transform().SetParent(&world->transform(), true);
        stunt->car = car->GetComponent<engine::RCC_CarControllerV3>();
        stunt->rigid = car->GetComponent<engine::Rigidbody>();
    }
    GameObject* camera = GameObject::Create("TutorialCamera", &root->transform());
    camera->setTag("MainCamera");
    // A world position: 4 m above the strip and 9 m behind the car's start, looking along +z by
    // default.
    camera->transform().setPosition(kOrigin + Vec3{0, 4, -9});
    stunt->cam = camera->AddComponent<engine::Camera>([](engine::Camera& c) {
        c.fieldOfView = 60;
        c.farClipPlane = 1500;
        c.depth = 2;  // over the drive's cameras while the tutorial plays
    });
    stunt->camTransform = camera;
    BuildScreen(root, *stunt, skip);
    return root;
}

}  // namespace scenes
