// The free-ride district selection: a map of the city's six districts with
// the one shown lit and its start marked, its name, and either its price and
// buy button or the button that drives there. Arrows page the districts.
#include <algorithm>
#include <cctype>
#include <string>

#include "content/city/CityLevel.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/MenuScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SelectMap.h"
#include "game/menus/SwipePager.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;

namespace scenes {
namespace {

// Zero alpha makes a panel that only groups its children, used for the pages and their map
// overlays.
constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kDistrictShade{0.16f, 0.19f, 0.26f, 1};
constexpr engine::Color kDistrictLit{0.98f, 0.62f, 0.1f, 1};
constexpr engine::Color kDistrictLitName{0.1f, 0.08f, 0.05f, 1};
// The map frame, each page's overlay and the MapScale sums all use this one rectangle. That is
// what keeps a lit district exactly over its grey block, so resize the map here and nowhere else.
const Place kMapFrame{.position = {60, -130}, .size = {600, 440}, .anchor = {0, 1}};

// Takes its own copy, so the district names held in the level data keep their case.
std::string upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    return s;
}

// A district's rectangle on the map frame: the city's ground scaled to fit,
// north up (the frame's y grows with the city's z).
struct MapScale {
    // These starting values and the 1s for the maxima below give a city without districts a 1 by 1
    // ground, so the scale stays finite.
    float minX = 0, minZ = 0, scale = 1;
    engine::Vec2 offset;
    // Reads every district once to find the city's bounds, then fixes one scale for both axes so
    // that shapes are not stretched. A city 1000 by 1000 gets min(580/1000, 420/1000) = 0.42, is
    // drawn 420 by 420, and has offset (90, 10).
    explicit MapScale(const city::LevelData& level) {
        float maxX = 1, maxZ = 1;
        if (!level.districts.empty()) {
            // The extremes start beyond any expected coordinate so the first district replaces
            // them. Starting from 0 would wrongly pull the origin into the bounds of a city lying
            // wholly to one side of it.
            minX = minZ = 1e9f;
            maxX = maxZ = -1e9f;
        }
        for (const city::DistrictData& d : level.districts) {
            minX = std::min(minX, d.minX);
            minZ = std::min(minZ, d.minZ);
            maxX = std::max(maxX, d.maxX);
            maxZ = std::max(maxZ, d.maxZ);
        }
        // A side of at least 1 keeps the divisions below away from zero.
        float w = std::max(maxX - minX, 1.0f), h = std::max(maxZ - minZ, 1.0f);
        // The smaller ratio lets both sides fit, and the 20 leaves a margin of at least 10 on each
        // edge.
        scale = std::min((kMapFrame.size.x - 20) / w, (kMapFrame.size.y - 20) / h);
        // Half of the unused room on each axis centres the city in the frame.
        offset = {(kMapFrame.size.x - w * scale) / 2, (kMapFrame.size.y - h * scale) / 2};
    }
    engine::Vec2 at(float x, float z) const {
        return {offset.x + (x - minX) * scale, offset.y + (z - minZ) * scale};
    }
    // The inset comes off all four sides, so the size loses it twice. With inset 3, a block 42
    // wide is drawn 36 wide, and districts sharing an edge show a gap of 6.
    Place rect(const city::DistrictData& d, float inset) const {
        engine::Vec2 a = at(d.minX, d.minZ), b = at(d.maxX, d.maxZ);
        return {.position = {a.x + inset, a.y + inset},
                .size = {b.x - a.x - 2 * inset, b.y - a.y - 2 * inset},
                .anchor = {0, 0}};
    }
};

// The page of district n: its lit place on the map, its name, and BUY or DRIVE HERE.
void buildDistrictPage(engine::Transform& p, int n, int count, const city::LevelData& level,
                       const MapScale& map, SelectMap& select, const engine::Ref<SelectMap>& s,
                       const std::vector<int>& prices) {
    const city::DistrictData& d = level.districts[static_cast<std::size_t>(n)];
    // Only page 0 starts active, since all the pages occupy the same place.
    GameObject* page = uikit::Panel(p, "Map" + std::to_string(n), kClear, n == 0);
    engine::Transform& pg = page->transform();
    // The lit district on the map and its start, over the map frame.
    GameObject* overlay = uikit::PlacedPanel(pg, "MapOverlay", kClear, kMapFrame);
    // Lit, the district hides the map's grey name: it carries its own, dark on the orange.
    auto* lit = garage::Box(overlay->transform(), "Lit", map.rect(d, 3), kDistrictLit);
    uikit::Label(lit->transform(), "Name", upper(d.name), {.size = map.rect(d, 3).size}, 20,
                 kDistrictLitName);
    // There may be fewer spawn poses than districts; a district without one gets no marker.
    if (n < static_cast<int>(level.spawnPoses.size())) {
        engine::Vec3 start = level.spawnPoses[static_cast<std::size_t>(n)].position;
        engine::Vec2 dot = map.at(start.x, start.z);
        // Boxes are placed by their lower left corner, so taking off 7, half the side, centres the
        // square on the start.
        garage::Box(overlay->transform(), "Start",
                    {.position = {dot.x - 7, dot.y - 7}, .size = {14, 14}, .anchor = {0, 0}},
                    {1, 1, 1, 1});
    }
    uikit::Label(pg, "DistrictName", upper(d.name),
                 {.position = {-60, -170}, .size = {480, 70}, .anchor = {1, 1}}, 48);
    uikit::Label(pg, "DistrictNumber",
                 "DISTRICT " + std::to_string(n + 1) + " OF " + std::to_string(count),
                 {.position = {-60, -236}, .size = {480, 36}, .anchor = {1, 1}}, 24,
                 {0.75f, 0.78f, 0.85f, 1});
    uikit::Label(pg, "StartNote", "THE WHITE SQUARE MARKS THE START",
                 {.position = {-60, -280}, .size = {480, 28}, .anchor = {1, 1}}, 18,
                 {0.75f, 0.78f, 0.85f, 1});
    std::string num = std::to_string(n);
    // Both buttons take this one rectangle, so only one of the two should be active at a time.
    Place action{.position = {-120, -320}, .size = {360, 80}, .anchor = {1, 1}};
    auto* buy = uikit::Button(pg, "unlock" + num, "BUY  " + std::to_string(prices[n]), action,
                              Call(s, &SelectMap::unlock, n));
    auto* play =
        uikit::Button(pg, "play" + num, "DRIVE HERE", action, Call(s, &SelectMap::play, n));
    play->gameObject().SetActive(false);
    // These lists are matched by position, so pages must be built in ascending order from 0 for
    // entry n to belong to district n.
    select.unlockBtn.emplace_back(&buy->gameObject());
    select.playBtn.emplace_back(&play->gameObject());
    select.maps.emplace_back(page);
    select.prices.at(static_cast<std::size_t>(n)) = prices[static_cast<std::size_t>(n)];
}

}  // namespace

// Builds the panel and fills in the SelectMap that c.districts refers to, which must already exist
// because it is dereferenced at once. The returned panel is the same object stored in
// select.select.
ObjectRef BuildDistrictSelection(engine::Transform& canvas, const MenuController& c,
                                 const MainPanel& main, const Garage& garage) {
    const city::LevelData& level = city::CityLevel();
    SelectMap& select = *c.districts;
    engine::Ref<SelectMap> s = c.districts;
    GameObject* panel = garage::TitledPanel(canvas, "SelectDistrict", "FREE RIDE", uikit::kPanel);
    engine::Transform& p = panel->transform();
    garage::CoinBalance(p, main.coins.get());
    uikit::Label(p, "Subtitle", "CHOOSE A DISTRICT",
                 {.position = {52, -96}, .size = {600, 36}, .anchor = {0, 1}}, 24,
                 {0.9f, 0.75f, 0.4f, 1}, engine::TextAnchor::MiddleLeft);

    // The frame and its grey blocks are created before the pages, whose overlays have to lie over
    // them.
    GameObject* frame = uikit::PlacedPanel(p, "CityMap", {0.05f, 0.05f, 0.07f, 1}, kMapFrame);
    frame->GetComponent<engine::ui::Image>()->raycastTarget = false;
    MapScale map(level);
    // The map shows every district of the level, even those beyond the count that get a page
    // below.
    for (const city::DistrictData& d : level.districts) {
        auto* block = garage::Box(frame->transform(), "District" + std::to_string(d.id),
                                  map.rect(d, 3), kDistrictShade);
        uikit::Label(block->transform(), "Name", upper(d.name), {.size = map.rect(d, 3).size}, 20,
                     {0.75f, 0.78f, 0.85f, 1});
    }

    const auto& prices = garage::DistrictPrices();
    // Pages stop at the smaller of the SelectMap's capacity and the level's districts, which keeps
    // the index n valid for both.
    int count = std::min<int>(SelectMap::kDistricts, static_cast<int>(level.districts.size()));
    for (int n = 0; n < count; ++n) buildDistrictPage(p, n, count, level, map, select, s, prices);
    // Locks every slot, including those without a page, before the first is opened.
    select.unlockMaps.assign(SelectMap::kDistricts, false);
    select.unlockMaps[0] = true;  // the first district is free

    uikit::Buttons(p, {{"Prev",
                        "<",
                        {.position = {60, 50}, .size = {96, 70}, .anchor = {0, 0}},
                        Call(s, &SelectMap::Prev),
                        uikit::kButtonDark},
                       {"Next",
                        ">",
                        {.position = {564, 50}, .size = {96, 70}, .anchor = {0, 0}},
                        Call(s, &SelectMap::Next),
                        uikit::kButtonDark},
                       {"closeSelect",
                        "BACK",
                        {.position = {-60, 50}, .size = {260, 70}, .anchor = {1, 0}},
                        Call(s, &SelectMap::closeSelect),
                        uikit::kButtonDark}});
    // Swiping calls the same two methods as the arrow buttons, so both ways of paging stay in
    // step.
    auto* swipe = panel->AddComponent<SwipePager>();
    swipe->onNext = Call(s, &SelectMap::Next);
    swipe->onPrevious = Call(s, &SelectMap::Prev);

    // Hands over the objects and sounds the SelectMap works with, once the pages are complete.
    select.Menu = main.mainPanel;
    select.select = panel;
    select.cam1 = garage.cam1;
    select.cam2 = garage.cam2;
    select.sfx = c.sfx;
    select.purchaseSFX = engine::AudioClips::Load("jingle");
    select.nextSfx = engine::AudioClips::Load("click");
    select.menu = c.menu;
    return panel;
}

}  // namespace scenes
