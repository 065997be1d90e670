/*
 * Checks canvas scaling, hit testing and the input widgets by feeding pointer and text events
 * straight to the event system, without drawing anything. The fixture makes a canvas and an event
 * system, tests hang widgets on the canvas, and listeners record what each event caused. Pointer
 * positions are window pixels while widgets are placed in canvas units. The two agree at the
 * fixture's 1280 x 720, and the test that changes the window size multiplies its click point by
 * the canvas scale.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ui;

class UiTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Screen::setSize(1280, 720);
        events_ = &world().AddSystem<EventSystem>();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        // One test leaves the window at 1920 x 1080, and the size is not part of the fixture, so
        // it is restored here.
        Screen::setSize(1280, 720);
        TestWorld::TearDown();
    }

    // A widget at a canvas position with an image to hit.
    GameObject* Widget(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        // Without a parent the widget goes straight onto the canvas. Creation order matters, since
        // a later sibling lies on top of an earlier one.
        GameObject* go = GameObject::Create(name, parent ? parent : &canvas_->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const char* name, Vec2 pos, int& clicks) {
        GameObject* go = Widget(name, pos, {100, 50});
        auto* b = go->AddComponent<Button>();
        // The counter is captured by reference, so it must live for as long as the button can
        // still be clicked.
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    void Click(Vec2 p) {
        events_->PointerDown(p);
        events_->PointerUp(p);
    }

    EventSystem* events_ = nullptr;
    GameObject* canvas_ = nullptr;
};

TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightFromTheReference) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {640, 360, 0.5f},
                 {1280, 1440, 1.41421356f}};  // sqrt(1 * 2)
    // The scale is the geometric mean of the width and height ratios to 1280 x 720. At 1280 x 1440
    // these are 1 and 2, which gives 1.414 and not the plain average of 1.5.
    for (const Case& c : cases) EXPECT_NEAR(Canvas::ScaleFor(c.w, c.h), c.scale, 1e-4) << c.w;
}

TEST_F(UiTest, WidgetsKeepTheirCanvasPlaceAtTwoWindowSizes) {
    int clicks = 0;
    Button* b = MakeButton("Play", {600, 300}, clicks);
    auto* rt = b->gameObject().GetComponent<RectTransform>();
    // An anchored-right widget keeps its margin in canvas units.
    GameObject* corner = Widget("corner", {-60, -60}, {80, 80});
    auto* crt = corner->GetComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {1, 1};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        Screen::setSize(w, h);
        float s = Canvas::ScaleFor(w, h);
        UiRect r = rt->canvasRect();
        // The left edge is the centre 600 less half the width of 100, the same at both window
        // sizes because canvasRect is in canvas units.
        EXPECT_NEAR(r.x, 550, 1e-3);
        // At 1920 x 1080 the scale is 1.5, so the click goes to pixel (900, 450).
        Click(Vec2{600, 300} * s);
        UiRect c = crt->canvasRect();
        // The canvas is w / s = 1280 units wide at both sizes, so the widget's centre stays at
        // 1220, 60 units from the right edge.
        EXPECT_NEAR(c.x + c.width / 2, w / s - 60, 1e-3);
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, RaycastFindsTheTopMostWidgetAndAFullScreenBlockerStopsClicks) {
    int below = 0, above = 0;
    MakeButton("below", {600, 300}, below);
    Button* top = MakeButton("above", {620, 300}, above);
    // The buttons span x from 550 to 650 and from 570 to 670, so 610 lies in both.
    Click({610, 300});  // both overlap here; the later sibling is on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(events_->RaycastTopmost({610, 300}).target, top);

    GameObject* blocker = GameObject::Create("Blocker", &canvas_->transform());
    blocker->AddComponent<RectTransform>()->Stretch();
    // A half transparent image still blocks: being hit does not depend on how solid the colour is.
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    Click({610, 300});
    Click({20, 20});
    EXPECT_EQ(above, 1);
    UiHit hit = events_->RaycastTopmost({610, 300});
    EXPECT_EQ(hit.graphic, blocker->GetComponent<Image>());
    // The blocker has a graphic but nothing that handles clicks, so the hit names its image and no
    // target. The search stops there and does not go on to the buttons beneath.
    EXPECT_EQ(hit.target, nullptr);

    blocker->SetActive(false);  // hidden widgets neither show nor block
    Click({610, 300});
    EXPECT_EQ(above, 2);
}

TEST_F(UiTest, DisabledButtonsAndGroupsSwallowClicksButRaycastTargetOffLetsThemThrough) {
    int clicks = 0, under = 0;
    MakeButton("under", {600, 300}, under);
    // Lies exactly over "under" and was made later, so it is the one hit. The sum of both counters
    // shows that a disabled button neither clicks nor passes the click on.
    Button* b = MakeButton("b", {600, 300}, clicks);
    b->interactable = false;
    Click({600, 300});
    EXPECT_EQ(clicks + under, 0);
    b->interactable = true;
    auto* group = b->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Click({600, 300});
    EXPECT_EQ(clicks + under, 0);
    group->interactable = true;
    // With blocksRaycasts off, the search passes over the button even though it is interactable
    // again, and the one beneath gets the click.
    group->blocksRaycasts = false;
    Click({600, 300});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ButtonPressReleaseAndClickOnlyWhenReleasedOver) {
    std::vector<std::string> seen;
    GameObject* go = Widget("b", {600, 300}, {100, 50});
    auto* b = go->AddComponent<Button>();
    b->onPress.AddListener([&] { seen.push_back("press"); });
    b->onRelease.AddListener([&] { seen.push_back("release"); });
    b->onClick.AddListener([&] { seen.push_back("click"); });
    Click({600, 300});
    events_->PointerDown({600, 300});
    events_->PointerUp({10, 10});  // released elsewhere: no click
    // The release goes to the button that was pressed, wherever the pointer is by then. In a full
    // click it comes before the click event.
    EXPECT_EQ(seen, (std::vector<std::string>{"press", "release", "click", "press", "release"}));
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
    auto* group = canvas_->AddComponent<ToggleGroup>();
    auto* a = Widget("a", {100, 100}, {50, 50})->AddComponent<Toggle>();
    auto* b = Widget("b", {200, 100}, {50, 50})->AddComponent<Toggle>();
    a->setGroup(group);
    b->setGroup(group);
    // Switched on before the listener is added, so aChanges holds only what the clicks cause.
    a->setIsOn(true);
    std::vector<bool> aChanges;
    a->onValueChanged.AddListener([&](bool on) { aChanges.push_back(on); });
    Click({200, 100});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    Click({200, 100});  // the group does not let the last one switch off
    EXPECT_TRUE(b->isOn());
    // One entry: a went off when b was clicked, and the refused second click changed nothing for
    // it.
    EXPECT_EQ(aChanges, std::vector<bool>{false});
}

TEST_F(UiTest, SliderDropdownAndInputFieldTakeTheirValues) {
    GameObject* sgo = Widget("slider", {640, 100}, {200, 20});
    auto* slider = sgo->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    float last = -1;
    slider->onValueChanged.AddListener([&](float v) { last = v; });
    // The slider spans x from 540 to 740. The drag ends at 690, which is 150 of 200 units along,
    // so the value is 0.75 * 10 = 7.5.
    events_->PointerDown({590, 100});
    events_->PointerMove({690, 100});
    events_->PointerUp({690, 100});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
    EXPECT_NEAR(last, 7.5f, 1e-4);

    auto* dd = Widget("dd", {300, 300}, {100, 30})->AddComponent<Dropdown>();
    dd->options = {"Low", "High"};
    // Each click steps to the next option, and from the last one it goes back to the first.
    Click({300, 300});
    EXPECT_EQ(dd->value(), 1);
    Click({300, 300});
    EXPECT_EQ(dd->value(), 0);

    auto* field = Widget("name", {900, 500}, {200, 40})->AddComponent<InputField>();
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    // Text typed while no field has the focus is dropped; otherwise it would turn up in the final
    // string.
    events_->TextInput("ignored");  // not focused yet
    Click({900, 500});
    events_->TextInput("Zoë");
    // Must remove the whole letter ë, which is two bytes in UTF-8. Taking off a single byte would
    // leave a broken character behind "Zo".
    events_->Backspace();
    events_->Submit();
    EXPECT_EQ(ended, "Zo");
}

TEST_F(UiTest, TapByNamePressesTheActiveInteractableWidget) {
    int clicks = 0;
    Button* b = MakeButton("Garage", {100, 100}, clicks);
    // The result tells whether a widget was pressed. A disabled, a hidden and an unknown one all
    // give false, and the counter stays at 1.
    EXPECT_TRUE(events_->TapByName("Garage"));
    EXPECT_EQ(clicks, 1);
    b->interactable = false;
    EXPECT_FALSE(events_->TapByName("Garage"));
    b->interactable = true;
    b->gameObject().SetActive(false);
    EXPECT_FALSE(events_->TapByName("Garage"));
    EXPECT_FALSE(events_->TapByName("Nothing"));
    EXPECT_EQ(clicks, 1);
}
