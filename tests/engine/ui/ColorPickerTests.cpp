// The colour picker: hue and saturation from the field, value from the bar,
// the preview and the event following a drag, and the colour maths under it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Compares red, green and blue within a small rounding tolerance; alpha is left out.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-4f);
    EXPECT_NEAR(got.g, want.g, 1e-4f);
    EXPECT_NEAR(got.b, want.b, 1e-4f);
}

TEST(ColorPickerMath, HsvAndRgbAreTheSameColours) {
    struct Case {
        float h, s, v;
        Color rgb;
    } cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0f / 3, 1, 1, {0, 1, 0, 1}},
        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f, 1}},
        {0.3f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {1.25f, 1, 1, {0.5f, 1, 0, 1}},  // hue wraps round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
        ExpectColor(ColorPicker::HsvToRgb(c.h, c.s, c.v), c.rgb);
        float h, s, v;
        ColorPicker::RgbToHsv(c.rgb, h, s, v);
        ExpectColor(ColorPicker::HsvToRgb(h, s, v), c.rgb);
        EXPECT_NEAR(v, c.v, 1e-4f);
        // A grey fits any hue, so the 0.3 that went in cannot be recovered; the conversion settles
        // on 0.
        if (c.s == 0) EXPECT_EQ(h, 0) << "a grey keeps hue 0";
    }
}

class ColorPickerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // At this size one canvas unit is one pixel, so the pointer positions below can be given
        // in canvas units.
        Screen::setSize(1280, 720);
        events = &world().AddSystem<EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* root = Place("Picker", canvas->transform(), {640, 360}, {300, 200});
        picker = root->AddComponent<ColorPicker>();
        // The field's lower left corner at (490, 260), 200 x 200; the bar at (740, 260), 50 high
        // 200.
        picker->field =
            Place("Field", root->transform(), {590, 360}, {200, 200})->AddComponent<RawImage>();
        picker->valueBar =
            Place("Bar", root->transform(), {765, 360}, {50, 200})->AddComponent<RawImage>();
        picker->preview =
            Place("Preview", canvas->transform(), {100, 100}, {40, 40})->AddComponent<Image>();
        picker->onColorChanged.AddListener([this](Color c) { reported.push_back(c); });
        // The frame runs once the field, bar and preview are assigned; the tests expect the
        // picker's textures to exist after it.
        world().RunFrames(1);
    }
    GameObject* Place(const char* name, Transform& parent, Vec2 centre, Vec2 size) {
        GameObject* go = GameObject::Create(name, &parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        // Children are placed in canvas units too: undo the parent's corner.
        if (auto* p = parent.gameObject().GetComponent<RectTransform>(); p && parent.parent()) {
            // The field's centre (590, 360) lies in a picker whose lower left corner is (490,
            // 260), so its anchored position becomes (100, 100). Direct children of the canvas
            // skip this step, as the canvas has no parent.
            UiRect r = p->canvasRect();
            rt->anchoredPosition = centre - Vec2{r.x, r.y};
        }
        return go;
    }
    // The press decides which part takes the drag, and the end point decides the colour.
    void Drag(Vec2 from, Vec2 to) {
        events->PointerDown(from);
        events->PointerMove(to);
        events->PointerUp(to);
    }

    EventSystem* events = nullptr;
    ColorPicker* picker = nullptr;
    std::vector<Color> reported;
};

TEST_F(ColorPickerTest, TheFieldPicksHueAndSaturationAndTheBarTheValue) {
    ASSERT_TRUE(picker->field->texture) << "the picker paints its own field";
    ASSERT_TRUE(picker->valueBar->texture);
    // Across, 150 of 200 units give hue 0.75; up, 50 of 200 give saturation 0.25.
    Drag({500, 300}, {490 + 150, 260 + 50});  // three quarters across, a quarter up
    EXPECT_NEAR(picker->hue(), 0.75f, 1e-3f);
    EXPECT_NEAR(picker->saturation(), 0.25f, 1e-3f);
    // 100 of the bar's 200 units up give value 0.5.
    Drag({765, 300}, {765, 260 + 100});
    EXPECT_NEAR(picker->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(picker->hue(), 0.75f, 1e-3f) << "the bar leaves hue and saturation";
    ExpectColor(picker->preview->color, picker->color());
    ASSERT_FALSE(reported.empty());
    // Only the last report is compared, because a drag may report colours on its way too.
    ExpectColor(reported.back(), picker->color());

    // Past the edges the colour stays at the edge's; a drag that starts on the field
    // stays with the field even over the bar.
    Drag({500, 300}, {2000, -50});
    // A height of -50 is below the field, so saturation stops at 0, and 2000 is past its right
    // edge, so hue ends close to 1. Had the bar taken the drag, the same height would have pulled
    // the value down from 0.5.
    EXPECT_NEAR(picker->saturation(), 0, 1e-4f);
    EXPECT_GT(picker->hue(), 0.99f);
    EXPECT_NEAR(picker->value(), 0.5f, 1e-3f);

    // The count is taken just before the call, so a single extra event from setColor would show.
    // The hue and the preview must follow all the same.
    std::size_t before = reported.size();
    picker->setColor({0, 0, 1, 1});
    EXPECT_EQ(reported.size(), before) << "a colour set by the game is not a pick";
    EXPECT_NEAR(picker->hue(), 2.0f / 3, 1e-4f);
    ExpectColor(picker->preview->color, {0, 0, 1, 1});
}

}  // namespace
