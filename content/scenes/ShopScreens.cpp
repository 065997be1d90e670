// The item shop and the lobby of the menu scene.
#include "content/scenes/ShopScreens.h"

#include <functional>
#include <string>
#include <vector>

#include "content/scenes/MenuScene.h"
#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/core/sfxPlay.h"
#include "game/drive/UIRotation.h"
#include "game/menus/IDObj.h"
#include "game/menus/MultiplayerMenu.h"
#include "game/menus/SetNameFirst.h"
#include "game/menus/itemsMenu.h"

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

// The stage props are placed from this point in world coordinates, so moving it moves the whole
// stage, the item and the shop camera together.
constexpr Vec3 kStage{80, 0, 0};  // away from the garage room, seen only by the shop camera
// Shared by the item models, the card box and the shop camera's aim, which keeps them lined up
// with one another.
constexpr Vec3 kItemAt = kStage + Vec3{0, 1.25f, 0};

// Shows objects with a panel: the shop's stage and camera live in the world, not on the canvas.
class ShowWithPanel : public engine::Component {
public:
    // Filled by the builder after the component is added. References that are empty or whose
    // object is gone are skipped.
    std::vector<engine::Ref<GameObject>> objects;
    void OnEnable() override { set(true); }
    void OnDisable() override { set(false); }

private:
    void set(bool on) {
        // Both directions go through here, so an object in the list follows the panel's state and
        // should not be switched separately.
        for (auto& o : objects)
            if (o) o->SetActive(on);
    }
};

// The balance of stars, as the shop spends it.
class StarsLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    // Reads the balance again on each update, so a purchase shows up without anyone telling the
    // label.
    void Update() override {
        if (text) text->text = "STARS: " + std::to_string(Config::stars);
    }
};

// The name the lobby knows the player by.
class PlayerNameLabel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    void Update() override {
        if (!text) return;
        // Read from the saved preferences on each update, so a name changed on the lobby's name
        // screen appears here once it is stored under this key.
        std::string name = engine::PlayerPrefs::GetString(Keys::playername);
        // An empty stored name counts as no name at all.
        text->text = name.empty() ? "NO NAME YET" : "PLAYING AS " + name;
    }
};

// Picks which set of primitives ItemModel assembles. Several items can share one shape and differ
// in colour; a new value needs its own case there, or the model stays empty.
enum class Shape { Blaster, Pistol, Bat, Cone, Bar, Umbrella };

// One row of the shop's stock. FillItemSlots turns it into a model and a price at the same index
// of the slot's lists.
struct ItemSpec {
    const char* name;
    Color color;
    int price;  // stars
    Shape shape;
};

// The items of each slot, cheapest first; the first of each is free.
const std::vector<ItemSpec> kItems[itemsMenu::kSlots] = {
    {{"Paintball Rifle", {0.2f, 0.6f, 0.95f}, 0, Shape::Blaster},
     {"Water Cannon", {0.3f, 0.85f, 0.9f}, 150, Shape::Blaster},
     {"Foam Launcher", {0.95f, 0.55f, 0.15f}, 400, Shape::Blaster},
     {"Confetti Blaster", {0.9f, 0.3f, 0.7f}, 900, Shape::Blaster}},
    {{"Water Pistol", {0.3f, 0.8f, 0.4f}, 0, Shape::Pistol},
     {"Flare Gun", {0.95f, 0.3f, 0.2f}, 100, Shape::Pistol},
     {"Bubble Gun", {0.7f, 0.5f, 0.95f}, 250, Shape::Pistol}},
    {{"Foam Bat", {0.95f, 0.85f, 0.2f}, 0, Shape::Bat},
     {"Traffic Cone", {1.0f, 0.45f, 0.1f}, 50, Shape::Cone},
     {"Tyre Iron", {0.6f, 0.62f, 0.66f}, 200, Shape::Bar},
     {"Umbrella", {0.25f, 0.3f, 0.85f}, 350, Shape::Umbrella}},
};

// Builds an item from primitives under one root, so showing, hiding or turning the root affects
// the whole model. The parts carry offsets from the root, which stands at the display point. The
// result is hidden until the shop picks it.
GameObject* ItemModel(engine::Transform& parent, const ItemSpec& spec) {
    GameObject* root = GameObject::Create(spec.name, &parent);
    root->transform().setPosition(kItemAt);
    // The item's colour is kept on the root too, so it can be read without searching the parts.
    root->AddComponent<IDObj>()->ColorObj = spec.color;
    // Adds one primitive to the model; position, scale and rotation are local to the root, unlike
    // the world positions used by the stage's props. The angles are in degrees and default to no
    // turn.
    auto part = [&](engine::PrimitiveType type, Vec3 at, Vec3 scale, Color c, Vec3 euler = {}) {
        GameObject* p =
            engine::CreatePrimitive(type, "Part", engine::Material::Create(c), &root->transform());
        p->transform().setLocalPosition(at);
        p->transform().setLocalScale(scale);
        p->transform().setLocalRotation(engine::Quat::Euler(euler.x, euler.y, euler.z));
    };
    // Grips, barrels and shafts use this fixed colour, so items of one shape differ in their main
    // colour alone.
    const Color dark{0.15f, 0.15f, 0.18f};
    using P = engine::PrimitiveType;
    switch (spec.shape) {
        case Shape::Blaster:
            part(P::Cube, {0, 0, 0}, {0.22f, 0.26f, 0.9f}, spec.color);
            // Cylinders stand upright by default; 90 degrees about x lays this one along z as the
            // barrel.
            part(P::Cylinder, {0, 0.03f, 0.7f}, {0.1f, 0.28f, 0.1f}, dark, {90, 0, 0});
            part(P::Cube, {0, -0.22f, -0.1f}, {0.12f, 0.3f, 0.14f}, dark, {15, 0, 0});
            part(P::Cube, {0, -0.05f, -0.6f}, {0.16f, 0.3f, 0.35f}, spec.color);
            part(P::Cylinder, {0, 0.2f, 0.1f}, {0.14f, 0.2f, 0.14f}, dark, {90, 0, 0});
            break;
        case Shape::Pistol:
            part(P::Cube, {0, 0.05f, 0}, {0.16f, 0.2f, 0.5f}, spec.color);
            part(P::Cylinder, {0, 0.07f, 0.32f}, {0.08f, 0.1f, 0.08f}, dark, {90, 0, 0});
            part(P::Cube, {0, -0.18f, -0.12f}, {0.12f, 0.32f, 0.14f}, dark, {12, 0, 0});
            break;
        case Shape::Bat:
            part(P::Cylinder, {0, 0.2f, 0}, {0.16f, 0.45f, 0.16f}, spec.color);
            part(P::Cylinder, {0, -0.45f, 0}, {0.08f, 0.25f, 0.08f}, dark);
            break;
        case Shape::Cone:
            // Four stacked slices, narrowing upwards: slice 0 is at y -0.4 and 0.5 wide, slice 3
            // at y 0.26 and 0.17 wide. Odd slices are white, which gives the stripes.
            for (int i = 0; i < 4; ++i)
                part(P::Cylinder, {0, -0.4f + i * 0.22f, 0},
                     {0.5f - i * 0.11f, 0.11f, 0.5f - i * 0.11f},
                     i % 2 ? Color{0.95f, 0.95f, 0.95f} : spec.color);
            part(P::Cube, {0, -0.52f, 0}, {0.6f, 0.05f, 0.6f}, spec.color);
            break;
        case Shape::Bar:
            part(P::Cylinder, {0, 0, 0}, {0.06f, 0.55f, 0.06f}, spec.color);
            // Turned about z to lie sideways at the top of the upright bar, making the bent end.
            part(P::Cylinder, {0.18f, 0.55f, 0}, {0.06f, 0.2f, 0.06f}, spec.color, {0, 0, 90});
            break;
        case Shape::Umbrella:
            part(P::Cylinder, {0, -0.1f, 0}, {0.04f, 0.55f, 0.04f}, dark);
            // A sphere flattened to a third of its width serves as the canopy.
            part(P::Sphere, {0, 0.45f, 0}, {0.9f, 0.3f, 0.9f}, spec.color);
            part(P::Cylinder, {0.06f, -0.66f, 0}, {0.08f, 0.05f, 0.08f}, dark, {0, 0, 90});
            break;
    }
    // All models of all slots stand on the same spot, so they must start hidden or they would
    // overlap.
    root->SetActive(false);
    return root;
}

// The stage: a pedestal under the item, a light, the price in 3D and the shop's own camera.
GameObject* BuildStage(itemsMenu& shop) {
    // Price, camera and props become children of this object, so one switch of the stage covers
    // them all, and the shop camera stops drawing when the stage is off.
    GameObject* stage = GameObject::Create("ItemStage");
    stage->transform().setPosition(kStage);
    // Takes a world position, not an offset from the stage, which is why the callers add kStage or
    // kItemAt themselves.
    auto prop = [&](engine::PrimitiveType type, const char* name, Vec3 at, Vec3 scale, Color c) {
        GameObject* p =
            engine::CreatePrimitive(type, name, engine::Material::Create(c), &stage->transform());
        p->transform().setPosition(at);
        p->transform().setLocalScale(scale);
        return p;
    };
    prop(engine::PrimitiveType::Plane, "StageFloor", kStage, {2, 1, 2}, {0.16f, 0.17f, 0.22f});
    prop(engine::PrimitiveType::Cylinder, "Pedestal", kStage + Vec3{0, 0.2f, 0}, {1.4f, 0.2f, 1.4f},
         {0.85f, 0.52f, 0.08f});
    prop(engine::PrimitiveType::Cube, "Backdrop", kStage + Vec3{0, 2, 3}, {8, 4, 0.2f},
         {0.12f, 0.14f, 0.22f});
    // Fills the same spot as the item models, so it starts hidden and its reference goes to the
    // shop, which can show it in place of an item.
    GameObject* box = prop(engine::PrimitiveType::Cube, "CardBox", kItemAt, {0.7f, 0.7f, 0.7f},
                           {0.62f, 0.45f, 0.25f});
    box->SetActive(false);
    shop.cardbox = box;

    GameObject* price = GameObject::Create("PriceStars", &stage->transform());
    // In front of the pedestal on the camera's side: the camera is at negative z too, while the
    // backdrop is at z 3.
    price->transform().SetPositionAndRotation(kStage + Vec3{-0.2f, 0.5f, -0.75f}, {});
    shop.priceStars = price->AddComponent<engine::TextMesh>([](engine::TextMesh& t) {
        t.fontSize = 64;
        t.characterSize = 0.06f;
        t.color = {1, 0.85f, 0.3f, 1};
    });

    GameObject* cam = GameObject::Create("ItemCamera", &stage->transform());
    // Off to the item's left, looking straight on: the item stands right of the shop's column.
    cam->transform().setPosition(kItemAt + Vec3{-1.25f, 0.35f, -4.4f});
    // The aim has the camera's own x offset, so the view has no sideways turn. The camera at
    // {78.75, 1.6, -4.4} looks at {78.75, 1.0, 0}, slightly downwards, with the item at x 80.
    cam->transform().LookAt(kItemAt + Vec3{-1.25f, -0.25f, 0});
    cam->AddComponent<engine::Camera>([](engine::Camera& c) {
        c.depth = 5;  // over the garage's cameras while the shop is open
        c.fieldOfView = 36;
        c.clearFlags = engine::CameraClearFlags::SolidColor;
        c.backgroundColor = {0.08f, 0.09f, 0.14f, 1};
    });
    // The stage waits hidden; ShowWithPanel on the shop panel switches it on when the panel opens.
    stage->SetActive(false);
    return stage;
}

// Builds the toggle from a dark square that takes the press and a smaller mark inside it, and
// returns the toggle for the shop to read.
engine::ui::Toggle* RandomToggle(engine::Transform& parent) {
    GameObject* go =
        uikit::PlacedPanel(parent, "RandomEquip", uikit::kButtonDark,
                           {.position = {40, 150}, .size = {56, 56}, .anchor = {0, 0}});
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    GameObject* mark =
        uikit::PlacedPanel(go->transform(), "Checkmark", uikit::kButton, {.size = {36, 36}}, false);
    // The mark covers the middle of the square; without this it would catch presses meant for the
    // toggle beneath it.
    mark->GetComponent<engine::ui::Image>()->raycastTarget = false;
    // Ties the mark to the toggle's state, so it shows whether the option is on.
    toggle->graphic = mark;
    uikit::Label(go->transform(), "RandomLabel", "RANDOM EQUIPMENT",
                 {.position = {70, 0}, .size = {320, 50}, .anchor = {0, 0.5f}}, 24, uikit::kText,
                 engine::TextAnchor::MiddleLeft);
    return toggle;
}

// Gives null for a sound that is not there, so a missing clip leaves the menus silent but working.
// The click handlers built here test the clip before they play it.
engine::AudioClipPtr Clip(const char* name) {
    return engine::AudioClips::Has(name) ? engine::AudioClips::Load(name) : nullptr;
}

// Each slot's models on the stage, with their prices.
void FillItemSlots(itemsMenu& shop, engine::Transform& stage) {
    for (int slot = 0; slot < itemsMenu::kSlots; ++slot) {
        // Models and prices are filled in the same pass, so index i means the same item in both.
        // Slot 2, for example, gets four melee models and the prices 0, 50, 200 and 350.
        std::vector<itemsMenu::ObjectRef> models;
        std::vector<int> prices;
        for (const ItemSpec& spec : kItems[slot]) {
            models.emplace_back(ItemModel(stage, spec));
            prices.push_back(spec.price);
        }
        (slot == 0   ? shop.primaryWeapons
         : slot == 1 ? shop.secondaryWeapons
                     : shop.meleeWeapons) = models;
        (slot == 0 ? shop.pricew1 : slot == 1 ? shop.pricew2 : shop.pricew3) = prices;
    }
}

// The slot's title and a row of dots, the slot's own lit.
void SlotTitles(engine::Transform& col, itemsMenu& shop) {
    // The three arrays run in parallel, in the slot order of kItems; a change of order must be
    // made in all of them.
    const char* titles[] = {"PRIMARY", "SECONDARY", "MELEE"};
    itemsMenu::ObjectRef* titleRefs[] = {&shop.primText, &shop.secondText, &shop.meleeText};
    itemsMenu::ObjectRef* markerRefs[] = {&shop.primO, &shop.secO, &shop.meleO};
    // The three titles are put on the same spot, so they are readable only when the shop shows one
    // at a time through these references.
    for (int i = 0; i < 3; ++i) {
        *titleRefs[i] =
            &uikit::Label(col, std::string(titles[i]) + "Title", titles[i],
                          {.position = {0, -170}, .size = {300, 50}, .anchor = {0.5f, 1}}, 34)
                 ->gameObject();
        // The dots sit at x -40, 0 and 40, centred under the title.
        Place dot{.position = {-40.0f + i * 40, -220}, .size = {24, 10}, .anchor = {0.5f, 1}};
        // The grey dot stays in place, and the lit marker is made after it at the same position.
        // Hiding the marker leaves the grey dot visible.
        uikit::PlacedPanel(col, "SlotDot", {0.35f, 0.37f, 0.45f, 1}, dot);
        *markerRefs[i] =
            uikit::PlacedPanel(col, std::string(titles[i]) + "Marker", uikit::kButton, dot);
    }
}

// Creates the shop's buttons in one list and keeps references to the three whose objects the shop
// needs later. Their handlers hold a reference to the shop, not a copy of its state.
void ShopButtons(engine::Transform& col, itemsMenu& shop) {
    const engine::Ref<itemsMenu> s = &shop;
    auto buttons =
        uikit::Buttons(col, {{"prevScreen",
                              "<",
                              {.position = {-200, -170}, .size = {70, 50}, .anchor = {0.5f, 1}},
                              Call(s, &itemsMenu::prevScreen),
                              uikit::kButtonDark},
                             {"nextScreen",
                              ">",
                              {.position = {200, -170}, .size = {70, 50}, .anchor = {0.5f, 1}},
                              Call(s, &itemsMenu::nextScreen),
                              uikit::kButtonDark},
                             {"prevWeapon",
                              "<",
                              {.position = {-190, 40}, .size = {90, 90}},
                              Call(s, &itemsMenu::prevWeapon)},
                             {"nextWeapon",
                              ">",
                              {.position = {190, 40}, .size = {90, 90}},
                              Call(s, &itemsMenu::nextWeapon)},
                             {"buyWeapon",
                              "BUY",
                              {.position = {0, -60}, .size = {260, 74}},
                              Call(s, &itemsMenu::buyWeapon)},
                             {"okay",
                              "OK",
                              {.position = {0, 40}, .size = {260, 70}, .anchor = {0.5f, 0}},
                              Call(s, &itemsMenu::okay),
                              uikit::kButtonDark}});
    // These indices follow the order of the list above: 0 prevScreen, 1 nextScreen, 4 buyWeapon.
    // Adding or moving an entry before buyWeapon means changing them.
    shop.prevSreenButton = &buttons[0]->gameObject();
    shop.nextScreenButton = &buttons[1]->gameObject();
    shop.buyImg = &buttons[4]->gameObject();
}

// The left column: title, balance, slot, item, purchase, OK.
void ShopColumn(engine::Transform& panel, itemsMenu& shop) {
    GameObject* column =
        uikit::PlacedPanel(panel, "ShopColumn", uikit::kPanel,
                           {.position = {0, 0}, .size = {520, 720}, .anchor = {0, 0.5f}});
    engine::Transform& col = column->transform();
    uikit::Label(col, "ShopTitle", "ITEM SHOP",
                 {.position = {0, -40}, .size = {480, 70}, .anchor = {0.5f, 1}}, 48);
    auto* stars = uikit::Label(col, "Stars", "",
                               {.position = {0, -100}, .size = {480, 40}, .anchor = {0.5f, 1}}, 28,
                               {1, 0.85f, 0.3f, 1});
    // The label is created empty and StarsLabel on the same object writes the balance into it.
    stars->gameObject().AddComponent<StarsLabel>()->text = stars;
    SlotTitles(col, shop);
    ShopButtons(col, shop);
    // Left empty here; the shop writes the name of the item on show.
    shop.nameWeapon =
        uikit::Label(col, "ItemName", "", {.position = {0, 40}, .size = {280, 90}}, 30);
    // Despite the field's name this is a text label; the shop is given its whole object so that it
    // can hide or show it.
    shop.lockImg =
        &uikit::Label(col, "Locked", "NOT BOUGHT YET - PRICE IN STARS ON THE STAND",
                      {.position = {0, -120}, .size = {480, 36}}, 18, {0.85f, 0.85f, 0.9f, 1})
             ->gameObject();
    GameObject* badge = uikit::PlacedPanel(col, "UnlockBadge", Color::white(),
                                           {.position = {0, 0}, .size = {280, 6}});
    // The shop gets both the badge's image and its object, so it can change the picture or switch
    // the badge as a whole.
    shop.unlock = badge->GetComponent<engine::ui::Image>();
    shop.unlockImg = badge;
    shop.randomEquip = RandomToggle(col);
}

// The main panel's way in.
void ShopEntrance(const MenuController& c, const MainPanel& main, const itemsMenu& shop,
                  GameObject* panel) {
    // Local copies for the handler to capture by value, because the button outlives this call and
    // the arguments passed to it.
    engine::Ref<sfxPlay> sfx = c.sfx;
    auto click = shop.click;
    ObjectRef shopPanel = panel, menu = main.mainPanel;
    uikit::Button(
        main.mainPanel->transform(), "openShop", "ITEMS",
        {.position = {48, -616}, .size = {145, 70}, .anchor = {0, 1}},
        [shopPanel, menu, sfx, click] {
            // A missing player or clip skips the sound; the panels still change over.
            if (sfx && click) sfx->play(click);
            if (menu) menu->SetActive(false);
            // Activating the panel also brings up the stage and its camera, through
            // ShowWithPanel::OnEnable.
            if (shopPanel) shopPanel->SetActive(true);
        },
        uikit::kButtonDark);
}

}  // namespace

// Builds the hidden shop panel and its stage, then connects both to the main menu. The itemsMenu
// component is made first because the later steps write their references into it. The returned
// handles let the menu scene reach the panel, the shop and the stage.
ItemShop BuildItemShop(engine::Transform& canvas, const MenuController& c, const MainPanel& main) {
    ItemShop out;
    GameObject* panel = uikit::Panel(canvas, "ITEMUI", {0, 0, 0, 0}, false);
    out.panel = panel;
    auto* shop = panel->AddComponent<itemsMenu>();
    out.shop = shop;
    GameObject* stage = BuildStage(*shop);
    out.stage = stage;
    // The stage is not a child of the panel, so this link is what makes it open and close with the
    // shop.
    panel->AddComponent<ShowWithPanel>()->objects = {stage};
    FillItemSlots(*shop, stage->transform());
    shop->ITEMUI = panel;
    shop->MENUUI = main.mainPanel;
    shop->sfx = c.sfx;
    // Must be set before ShopEntrance runs, which copies the clip into its button's handler.
    shop->click = Clip("click");
    shop->buyed = Clip("jingle");
    shop->cantBuy = Clip("deny");
    shop->speedRot = 40;  // a turn in nine seconds
    ShopColumn(panel->transform(), *shop);
    ShopEntrance(c, main, *shop, panel);
    return out;
}

namespace {

// A button's sound, then its handler.
struct WithClick {
    // The player and clip are shared by the lobby's button handlers; either may be empty.
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr click;
    std::function<void()> operator()(std::function<void()> handler) const {
        // The members are copied into the handler instead of capturing this, because the WithClick
        // in BuildLobby is a local that is gone by the time a button is pressed.
        return [sfx = sfx, click = click, handler] {
            if (sfx && click) sfx->play(click);
            // Runs whether or not a sound was played. An empty std::function would throw here, so
            // callers must pass something callable.
            handler();
        };
    }
};

// Makes a handler that swaps two screens. The screen to open comes first and the one to close
// second: ShowInstead(s.joinUI, s.mainUI) opens the join screen from the main one.
std::function<void()> ShowInstead(ObjectRef on, ObjectRef off) {
    return [on, off] {
        if (off) off->SetActive(false);
        if (on) on->SetActive(true);
    };
}

// A centred button row of the lobby's screens.
Place Row(float y, float x = 0, float w = 360) {
    // The height comes first in the arguments: Row(-70, 150, 260) is a row at x 150, y -70, 260
    // wide. The row height is fixed at 74.
    return {.position = {x, y}, .size = {w, 74}};
}
// Anchored to the bottom edge, so the BACK button keeps the same place on the lobby screens that
// use it, whatever the screen height.
const Place kBottomBack{.position = {0, 70}, .size = {260, 64}, .anchor = {0.5f, 0}};

// Makes a hidden, transparent screen with its heading, so a lobby screen adds just its own content
// and appears when something activates it.
GameObject* TitledScreen(engine::Transform& parent, const char* name, const char* title) {
    GameObject* p = uikit::Panel(parent, name, {0, 0, 0, 0}, false);
    uikit::Label(p->transform(), "Title", title,
                 {.position = {0, -70}, .size = {900, 70}, .anchor = {0.5f, 1}}, 44);
    return p;
}

// Plain pointers for use while the lobby is being built. Handlers that run later must take an
// ObjectRef instead, as HostScreens does.
struct LobbyScreens {
    GameObject* mainUI;
    GameObject* typeHost;
    GameObject* hostUI;
    GameObject* waiting;
    GameObject* joinUI;
    GameObject* trying;
    GameObject* setName;
};

// The lobby's screens, the first of them shown.
LobbyScreens TitledScreens(engine::Transform& all, MultiplayerMenu& lobby) {
    LobbyScreens s{.mainUI = TitledScreen(all, "LobbyMain", "TWO PLAYERS"),
                   .typeHost = TitledScreen(all, "TypeHost", "HOST A GAME"),
                   .hostUI = TitledScreen(all, "HostUI", "CHOOSE THE LOBBY MAP"),
                   .waiting = TitledScreen(all, "WaitingConnect", "WAITING FOR THE OTHER PLAYER"),
                   .joinUI = TitledScreen(all, "JoinUI", "JOIN A GAME"),
                   .trying = TitledScreen(all, "TryingConnect", "LOOKING FOR A HOST..."),
                   .setName = TitledScreen(all, "SetNameUI", "YOUR NAME")};
    // The others stay hidden, so the lobby opens on its main screen. Nothing is visible yet, since
    // the lobby root above it is inactive.
    s.mainUI->SetActive(true);
    // The menu component gets the same screens, because moves such as openTypeHost are made by its
    // methods and not by ShowInstead.
    lobby.mainUI = s.mainUI;
    lobby.typeHost = s.typeHost;
    lobby.hostUI = s.hostUI;
    lobby.waitingConectUI = s.waiting;
    lobby.joinUI = s.joinUI;
    lobby.tryingConnect = s.trying;
    lobby.SetNameUI = s.setName;
    return s;
}

// Fills the lobby's first screen. JOIN is a plain swap of screens made here; HOST, NAME and BACK
// go through MultiplayerMenu.
void LobbyMainScreen(const LobbyScreens& s, const engine::Ref<MultiplayerMenu>& m,
                     const WithClick& with) {
    auto* name = uikit::Label(s.mainUI->transform(), "PlayerName", "", Row(200, 0, 700), 28,
                              {0.8f, 0.9f, 1, 1});
    // PlayerNameLabel fills the empty label, so the name is not read while building.
    name->gameObject().AddComponent<PlayerNameLabel>()->text = name;
    uikit::Buttons(
        s.mainUI->transform(),
        {{"openTypeHost", "HOST", Row(90), with(Call(m, &MultiplayerMenu::openTypeHost))},
         {"clickJoin", "JOIN", Row(0), with(ShowInstead(s.joinUI, s.mainUI))},
         {"openName", "NAME", Row(-90), with(Call(m, &MultiplayerMenu::openName)),
          uikit::kButtonDark},
         {"closeLobby", "BACK", kBottomBack, with(Call(m, &MultiplayerMenu::closeLobby)),
          uikit::kButtonDark}});
}

// What to host, then on which level.
void HostScreens(const LobbyScreens& s, const engine::Ref<MultiplayerMenu>& m,
                 const WithClick& with) {
    // Hosting moves on to the waiting screen, leaving the host's choice behind.
    ObjectRef typeHostRef = s.typeHost, hostRef = s.hostUI;
    uikit::Buttons(s.typeHost->transform(),
                   {{"freeRideMulti", "FREE RIDE TOGETHER", Row(60, 0, 440), with([m, typeHostRef] {
                         // The choice is hidden before the menu method runs, and also when the
                         // menu itself is gone.
                         if (typeHostRef) typeHostRef->SetActive(false);
                         if (m) m->freeRideMulti();
                     })},
                    {"selectLevelHost", "RACE ON A LEVEL", Row(-40, 0, 440),
                     with(Call(m, &MultiplayerMenu::selectLevelHost))},
                    {"backTypeHost", "BACK", kBottomBack,
                     with(Call(m, &MultiplayerMenu::backTypeHost)), uikit::kButtonDark}});
    // Two rows of three: columns at x -330, 0 and 330, rows at y 60 and -40. For i = 4 the button
    // is LEVEL 5, in the middle of the lower row.
    for (int i = 0; i < 6; ++i) {
        // Levels count from 1. The handler captures this copy, so each button keeps its own number
        // after the loop has moved on.
        int level = i + 1;
        uikit::Button(
            s.hostUI->transform(), "selectMap" + std::to_string(level),
            "LEVEL " + std::to_string(level),
            {.position = {-330.0f + (i % 3) * 330, i < 3 ? 60.0f : -40.0f}, .size = {280, 74}},
            with([m, hostRef, level] {
                if (hostRef) hostRef->SetActive(false);
                if (m) m->selectMap(level);
            }));
    }
    uikit::Button(s.hostUI->transform(), "backCreate", "BACK", kBottomBack,
                  with(ShowInstead(s.typeHost, s.hostUI)), uikit::kButtonDark);
}

// Takes the menu itself as well as the screens, because it stores the VS label and the START
// button in it.
void WaitingScreen(const LobbyScreens& s, MultiplayerMenu& lobby, const WithClick& with) {
    const engine::Ref<MultiplayerMenu> m = &lobby;
    engine::Transform& waiting = s.waiting->transform();
    lobby.vsText = uikit::Label(waiting, "VsText", "VS", Row(120), 40, uikit::kButton);
    uikit::Label(waiting, "WaitingText",
                 "Ask a friend to open TWO PLAYERS and JOIN. This version cannot connect two "
                 "phones yet, so nobody will arrive.",
                 {.position = {0, 10}, .size = {900, 120}}, 26);
    // The handler does nothing beyond the click, but it must still be a callable, since WithClick
    // calls it without a check.
    auto* connect = uikit::Button(waiting, "connectBTN", "START", Row(-110), with([] {}));
    connect->gameObject().SetActive(false);
    lobby.connectBTN = &connect->gameObject();
    uikit::Button(waiting, "backWaiting", "BACK", kBottomBack,
                  with(Call(m, &MultiplayerMenu::backWaiting)), uikit::kButtonDark);
}

// Joining, then the search for a host with its spinner.
void JoinScreens(const LobbyScreens& s, const engine::Ref<MultiplayerMenu>& m,
                 const WithClick& with) {
    // The search is started by the menu method, while BACK is just a swap to the lobby's main
    // screen.
    uikit::Buttons(s.joinUI->transform(),
                   {{"clickLoadingBluetooth", "LOOK FOR A GAME", Row(20, 0, 440),
                     with(Call(m, &MultiplayerMenu::clickLoadingBluetooth))},
                    {"backJoin", "BACK", kBottomBack, with(ShowInstead(s.mainUI, s.joinUI)),
                     uikit::kButtonDark}});
    GameObject* spinner =
        uikit::PlacedPanel(s.trying->transform(), "Spinner", uikit::kButton, {.size = {90, 90}});
    spinner->AddComponent<UIRotation>([&](UIRotation& r) {
        // The rotation component turns the image on its own object.
        r.img = spinner->GetComponent<engine::ui::Image>();
        r.speed = -180;
    });
    uikit::Label(s.trying->transform(), "TryingText", "Nobody found yet: back to JOIN in 25 s",
                 {.position = {0, -110}, .size = {900, 50}}, 26);
}

// Builds the name entry: a light panel with an input field, and OK and CANCEL beneath it. Both
// buttons call the menu, so storing or dropping the text is decided there.
void NameScreen(const LobbyScreens& s, MultiplayerMenu& lobby, const WithClick& with) {
    const engine::Ref<MultiplayerMenu> m = &lobby;
    GameObject* field =
        uikit::PlacedPanel(s.setName->transform(), "NameField", {0.95f, 0.95f, 0.97f, 1},
                           {.position = {0, 40}, .size = {520, 74}});
    auto* input = field->AddComponent<engine::ui::InputField>();
    // The field shows its text through this label, in dark letters because the panel behind it is
    // light.
    input->textComponent =
        uikit::Label(field->transform(), "NameText", "", {.size = {500, 70}}, 32, uikit::kTextDark);
    input->characterLimit = 16;
    // Gives the menu the field to read when the name is applied.
    lobby.nameField = input;
    // Centred at x -150 and 150 and 260 wide, the buttons leave a gap of 40 between them.
    uikit::Buttons(
        s.setName->transform(),
        {{"applyName", "OK", Row(-70, -150, 260), with(Call(m, &MultiplayerMenu::applyName))},
         {"closeName", "CANCEL", Row(-70, 150, 260), with(Call(m, &MultiplayerMenu::closeName)),
          uikit::kButtonDark}});
}

}  // namespace

// Builds the lobby hidden under one root and adds its entry button to the main panel.
// MultiplayerMenu is created before the screens, since their buttons hold references to it and
// TitledScreens writes the screens into it.
Lobby BuildLobby(engine::Transform& canvas, const MenuController& c, const MainPanel& main) {
    Lobby out;
    GameObject* root = uikit::Panel(canvas, "Lobby", uikit::kPanel, false);
    out.panel = root;
    auto* lobby = root->AddComponent<MultiplayerMenu>();
    out.lobby = lobby;
    const engine::Ref<MultiplayerMenu> m = lobby;
    lobby->lobby = root;
    lobby->menu = main.mainPanel;
    // The clip is looked up once here and copied into the handlers that need it.
    const WithClick with{c.sfx, Clip("click")};

    // Holds all the titled screens but not the loading panel, so the menu can switch off the
    // screens together while loading stays up.
    GameObject* all = uikit::Panel(root->transform(), "LobbyAll", {0, 0, 0, 0});
    lobby->all = all;
    const LobbyScreens screens = TitledScreens(all->transform(), *lobby);
    LobbyMainScreen(screens, m, with);
    HostScreens(screens, m, with);
    WaitingScreen(screens, *lobby, with);
    JoinScreens(screens, m, with);
    NameScreen(screens, *lobby, with);

    // Opaque and created after the screens, so it covers them when shown. It starts hidden.
    GameObject* loading =
        uikit::Panel(root->transform(), "LobbyLoading", {0.02f, 0.02f, 0.04f, 1}, false);
    uikit::Label(loading->transform(), "LoadingText", "LOADING...", {.size = {600, 80}}, 48);
    lobby->loadingMultyplayer = loading;
    // The name prompt, the first time the lobby opens after installation.
    root->AddComponent<SetNameFirst>()->menu = lobby;

    ObjectRef lobbyRef = root, menu = main.mainPanel;
    // Stands beside the shop's ITEMS button: that one starts at x 48 and is 145 wide, so 203
    // leaves a gap of 10.
    uikit::Button(main.mainPanel->transform(), "openLobby", "2 PLAYERS",
                  {.position = {203, -616}, .size = {145, 70}, .anchor = {0, 1}},
                  with([lobbyRef, menu] {
                      // The menu is hidden before the lobby appears, as the shop's entrance does
                      // it, so the two are not shown together.
                      if (menu) menu->SetActive(false);
                      if (lobbyRef) lobbyRef->SetActive(true);
                  }),
                  uikit::kButtonDark);
    return out;
}

}  // namespace scenes
