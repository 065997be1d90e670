// The level carousel of the race window: seven level cards in front of the
// menu camera (a picture of the level's task, its name, a lock while it is
// closed, its best drift score and best time), the arrows and the play button.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/scenes/GarageUi.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameConstants.h"
#include "game/menus/LevelID.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuItem.h"
#include "game/menus/SubMenuItem.h"

using engine::GameObject;
using engine::Vec3;
using uikit::Call;

namespace scenes {
namespace {

constexpr int kCards = 7;
constexpr engine::Color kNoRecord{0.1f, 0.12f, 0.17f, 1};
const char* kTasks[] = {"RACE", "DRIFT SCORE", "TIME TRIAL"};
const char* kNames[] = {"FIRST GEAR", "SIDEWAYS",  "AGAINST THE CLOCK", "NIGHT SHIFT",
                        "SMOKE SHOW", "RUSH HOUR", "CITY CROWN"};

engine::TexturePtr paint(int width, int height, const std::function<engine::Color(int, int)>& at) {
    auto t = engine::Texture2D::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, at(x, y));
    t->Apply();
    return t;
}

engine::SpritePtr icon(int size, float worldSize,
                       const std::function<engine::Color(int, int)>& at) {
    return engine::Sprite::Create(paint(size, size, at), {0, 0, float(size), float(size)},
                                  {0.5f, 0.5f}, float(size) / worldSize);
}

// A level's picture: a sky-to-road gradient with a mark of its task (a chequered
// band for a race, slanted skid marks for drifting, clock bars against time).
engine::TexturePtr levelPicture(int card, int task) {
    const engine::Color tops[] = {{0.2f, 0.45f, 0.85f, 1}, {0.85f, 0.35f, 0.2f, 1},
                                  {0.25f, 0.7f, 0.45f, 1}, {0.12f, 0.12f, 0.3f, 1},
                                  {0.7f, 0.2f, 0.55f, 1},  {0.9f, 0.6f, 0.15f, 1},
                                  {0.55f, 0.55f, 0.6f, 1}};
    engine::Color top = tops[card % kCards];
    return paint(64, 40, [&](int x, int y) {
        float t = float(y) / 39;
        engine::Color c{0.15f + (top.r - 0.15f) * t, 0.15f + (top.g - 0.15f) * t,
                        0.17f + (top.b - 0.17f) * t, 1};
        bool mark = false;
        if (task == 0) mark = y >= 14 && y < 22 && ((x / 4 + y / 4) % 2 == 0);
        if (task == 1) mark = y < 20 && ((x + y) / 3) % 4 == 0;
        if (task == 2) mark = x > 18 && x < 46 && y % 8 < 3 && y > 6 && x - 18 < (y * 28) / 40;
        return mark ? engine::Color{0.95f, 0.95f, 0.95f, 1} : c;
    });
}

// A play triangle or a padlock, white on clear, `worldSize` units across.
engine::SpritePtr uiIcon(bool play, float worldSize = 0.4f) {
    return icon(32, worldSize, [play](int x, int y) {
        bool in;
        if (play) {
            in = x >= 8 && x <= 26 && std::abs(y - 16) <= (26 - x) * 0.55f;
        } else {
            bool body = x >= 7 && x <= 25 && y >= 3 && y <= 17;
            float dx = x - 16.0f, dy = y - 18.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            bool shackle = y >= 17 && r >= 5 && r <= 8.5f;
            in = body || shackle;
        }
        return in ? engine::Color::white() : engine::Color{1, 1, 1, 0};
    });
}

GameObject* child(GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(at);
    return go;
}

engine::SpriteRenderer* sprite(GameObject* go, engine::SpritePtr s, int order, engine::Color c) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(s);
    r->sortingOrder = order;
    r->color = c;
    return r;
}

// An opaque unlit quad (so nearer cards hide farther ones), tinted through its material.
engine::MeshRenderer* quad(GameObject* go, float width, float height, engine::TexturePtr texture) {
    go->AddComponent<engine::MeshFilter>()->mesh = engine::primitives::Quad();
    go->transform().setLocalScale({width, height, 1});
    auto material = engine::Material::Create();
    material->lit = false;
    if (texture) material->setMainTexture(std::move(texture));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->materials = {material};
    return r;
}

engine::TextMesh* text(GameObject* go, const std::string& t, int size, float character,
                       engine::Color c = engine::Color::white()) {
    auto* m = go->AddComponent<engine::TextMesh>();
    m->text = t;
    m->fontSize = size;
    m->characterSize = character;
    m->color = c;
    return m;
}

void solidBody(GameObject* go, Vec3 size) {
    go->AddComponent<engine::BoxCollider>()->size = size;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
}

// One level card: its picture, title, task, lock, record frames and play badge.
void buildCard(GameObject* root, int i, Menu& carousel, const engine::Ref<Menu>& menu,
               std::vector<engine::Ref<engine::MeshRenderer>>& timeFrames) {
    int task = i % 3;
    GameObject* card = child(root, "Card" + std::to_string(i), {});
    card->setTag("MenuItem");
    solidBody(card, {0.9f, 1.25f, 0.06f});
    auto* item = card->AddComponent<MenuItem>();
    item->OnClick.push_back(Call(menu, &Menu::StartLevel));
    card->AddComponent<LevelID>();
    // The picture is the card's first child.
    quad(child(card, "Picture", {0, 0.2f, -0.01f}), 0.8f, 0.5f, levelPicture(i, task));
    quad(child(card, "Background", {0, 0, 0}), 0.9f, 1.25f, nullptr);
    text(child(card, "Title", {0, 0.53f, -0.03f}), "LEVEL " + std::to_string(i + 1), 40, 0.035f);
    text(child(card, "Name", {0, -0.1f, -0.03f}), kNames[i], 28, 0.03f);
    GameObject* pack = child(card, "PACK", {0, -0.2f, -0.03f});
    text(pack, kTasks[task], 26, 0.03f, {0.9f, 0.8f, 0.5f, 1});
    GameObject* lock = child(card, "LOCKLEVEL", {0, 0.2f, -0.05f});
    sprite(lock, uiIcon(false), 3, {0.95f, 0.3f, 0.25f, 1});
    lock->SetActive(false);
    // Best drift score and best time, each on a frame lit once there is a record.
    auto* scoreFrame = quad(child(card, "ScoreFrame", {0, -0.33f, -0.01f}), 0.82f, 0.11f, nullptr);
    auto* timeFrame = quad(child(card, "TimeFrame", {0, -0.47f, -0.01f}), 0.82f, 0.11f, nullptr);
    for (auto* f : {scoreFrame, timeFrame}) f->sharedMaterial()->color = kNoRecord;
    carousel.border.emplace_back(scoreFrame);
    timeFrames.emplace_back(timeFrame);
    carousel.highscore.emplace_back(
        text(child(card, "Highscore", {0, -0.33f, -0.03f}), "No drift record", 24, 0.028f));
    carousel.besttimes.emplace_back(
        text(child(card, "BestTime", {0, -0.47f, -0.03f}), "No best time", 24, 0.028f));
    // The play badge in the card's corner starts the level too, while the card is centred.
    GameObject* badge = child(card, "PlayBadge", {0.31f, 0.03f, -0.06f});
    sprite(badge, uiIcon(true, 0.16f), 3, {1, 1, 1, 1});
    solidBody(badge, {0.2f, 0.2f, 0.04f});
    auto* part = badge->AddComponent<SubMenuItem>();
    part->OwnerMenu = item;
    part->OnClick.push_back(Call(menu, &Menu::StartLevel));
    carousel.menuItems.emplace_back(item);
}

// The carousel reads the records of scenes 2..8 into its label slots in that
// order: each card's labels go to the slot of its level's scene. A card whose
// level shares a scene with an earlier card (the chain of scenes is shorter
// than the carousel) takes the slot no level plays in, the menu's.
void orderRecordsByScene(Menu& carousel, std::vector<engine::Ref<engine::MeshRenderer>>& times) {
    const int slots = kCards;
    std::vector<int> slotOf(kCards, -1);
    std::vector<bool> taken(slots, false);
    for (int i = 0; i < kCards; ++i) {
        int slot = SceneIndex::OfLevel(i + 1) - SceneIndex::kOpenWorld;
        if (slot < 0 || slot >= slots || taken[slot]) continue;
        slotOf[i] = slot;
        taken[slot] = true;
    }
    for (int i = 0; i < kCards; ++i) {
        if (slotOf[i] >= 0) continue;
        slotOf[i] = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
        taken[slotOf[i]] = true;
    }
    auto reorder = [&](auto& cards) {
        auto bySlot = cards;
        for (int i = 0; i < kCards; ++i) bySlot[slotOf[i]] = cards[i];
        cards = bySlot;
    };
    reorder(carousel.border);
    reorder(times);
    reorder(carousel.highscore);
    reorder(carousel.besttimes);
}

// The arrows and the play button on the race window.
void buildCarouselButtons(engine::Transform& ui, Menu& carousel, const engine::Ref<Menu>& menu) {
    auto* prev = uikit::Button(ui, "clickPrev", "<",
                               {.position = {40, 0}, .size = {90, 130}, .anchor = {0, 0.5f}},
                               Call(menu, &Menu::clickPrev), uikit::kButtonDark);
    auto* next = uikit::Button(ui, "clickNext", ">",
                               {.position = {-40, 0}, .size = {90, 130}, .anchor = {1, 0.5f}},
                               Call(menu, &Menu::clickNext), uikit::kButtonDark);
    auto* play = uikit::Button(ui, "StartLevel", "PLAY",
                               {.position = {0, 40}, .size = {300, 72}, .anchor = {0.5f, 0}},
                               Call(menu, &Menu::StartLevel));
    prev->gameObject().SetActive(false);
    carousel.prevBTN = &prev->gameObject();
    carousel.nextBTN = &next->gameObject();
    carousel.playBTN = play->gameObject().GetComponent<engine::ui::Image>();
    carousel.unlockedColor = uikit::kButton;
    carousel.lockedColor = {0.4f, 0.4f, 0.45f, 1};
    carousel.unlockImg = uiIcon(true);
    carousel.lockImg = uiIcon(false);
    GameObject* icon =
        uikit::PlacedPanel(play->transform(), "PlayIcon", {0.1f, 0.1f, 0.12f, 1},
                           {.position = {24, 0}, .size = {36, 36}, .anchor = {0, 0.5f}});
    carousel.playImg = icon->GetComponent<engine::ui::Image>();
    carousel.playImg->raycastTarget = false;
}

}  // namespace

engine::Ref<Menu> BuildLevelCarousel(const RacePanels& races, const MenuController& c,
                                     const Garage& garage) {
    GameObject* choose = races.chooseMenu.get();
    GameObject* root = GameObject::Create("LevelCarousel", &choose->transform());
    // In front of the menu camera, turned with it: the cards face the camera along -Z.
    engine::Transform& cam = garage.cam1->transform();
    root->transform().SetPositionAndRotation(
        cam.position() + cam.forward() * 5.0f + cam.up() * 0.25f, cam.rotation());
    root->transform().setLocalScale({1.5f, 1.5f, 1.5f});

    auto* carousel = root->AddComponent<Menu>();
    engine::Ref<Menu> menu = carousel;
    carousel->menu = c.menu;
    carousel->levelPlus = 0;
    carousel->distanceBetweenMenus = 1;
    carousel->off = {1, 1, 1, 1};  // the picked card shows its picture at full light
    carousel->on = {0.6f, 0.6f, 0.66f, 1};
    carousel->onBkg = {0.16f, 0.19f, 0.27f, 1};
    carousel->offBkg = {0.98f, 0.62f, 0.1f, 1};
    carousel->onBkgLocked = {0.3f, 0.3f, 0.33f, 1};

    std::vector<engine::Ref<engine::MeshRenderer>> timeFrames;
    for (int i = 0; i < kCards; ++i) buildCard(root, i, *carousel, menu, timeFrames);
    orderRecordsByScene(*carousel, timeFrames);
    for (auto& f : timeFrames) carousel->border.push_back(f);

    buildCarouselButtons(choose->transform(), *carousel, menu);
    return carousel;
}

}  // namespace scenes
