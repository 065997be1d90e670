// The UI drawn over the 3D picture in a headless window.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::ui;

class UiRenderTest : public testing_support::TestWorld {
protected:
    // Sets up a black 640 x 360 picture with an empty canvas over it, so whatever is lit in a
    // captured frame was drawn by the test's own objects.
    void SetUp() override {
        TestWorld::SetUp();
        WindowOptions options;
        options.headless = true;
        options.width = 640;
        options.height = 360;
        render_ = &world().AddSystem<RenderSystem>(options);
        // The skip leaves SetUp here and the test body does not run, but TearDown still does, so
        // it must not rely on the camera or canvas made below.
        if (!render_->ready()) GTEST_SKIP() << "no headless GL context: " << render_->error();
        world().AddSystem<EventSystem>();
        GameObject* cam = GameObject::Create("cam");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0, 0, 0, 1);
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The screen size is set through a static call and outlives the fixture, so it is put back
        // for the tests that run next in the same process.
        Screen::setSize(1280, 720);
        TestWorld::TearDown();
    }
    // Places a rectangle with its centre at pos, measured in canvas units from the parent's lower
    // left corner. As both anchors are the same point, sizeDelta is the full size.
    RectTransform* Place(GameObject* go, Vec2 pos, Vec2 size) {
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    RenderSystem* render_ = nullptr;
    GameObject* canvas_ = nullptr;
};

TEST_F(UiRenderTest, ImagesAndRadialFillDrawAtTheirScaledPlace) {
    // Canvas scale at 640 x 360 is 0.5: canvas (200, 200) is pixel (100, 100).
    GameObject* img = GameObject::Create("img", &canvas_->transform());
    Place(img, {200, 200}, {100, 100});
    img->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    GameObject* dial = GameObject::Create("dial", &canvas_->transform());
    // The dial covers 100 x 100 pixels round pixel (400, 200). The three points sampled below lie
    // 20 pixels from its centre on each axis, well inside their quarters.
    Place(dial, {800, 400}, {200, 200});
    auto* fill = dial->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillAmount = 0.25f;  // the quarter clockwise from the top: upper right
    fill->color = Color(0, 1, 0, 1);
    Frame();
    Texture2DPtr frame = render_->CaptureFrame();
    EXPECT_GT(frame->GetPixel(100, 100).r, 0.9f);
    // The image is 50 pixels wide and ends at x = 125, so 130 is just outside. This would catch a
    // size that was not scaled along with the position.
    EXPECT_LT(frame->GetPixel(130, 100).r, 0.1f);
    EXPECT_GT(frame->GetPixel(420, 220).g, 0.9f);  // upper right of the dial centre (400, 200)
    EXPECT_LT(frame->GetPixel(380, 220).g, 0.1f);  // upper left: not filled
    EXPECT_LT(frame->GetPixel(420, 180).g, 0.1f);  // lower right: not filled
    img->SetActive(false);
    // The captured picture is that of the last frame drawn, so hiding the image needs another
    // frame before the pixel is read.
    Frame();
    EXPECT_LT(render_->CaptureFrame()->GetPixel(100, 100).r, 0.1f);
}

TEST_F(UiRenderTest, LabelsPutGlyphPixelsInsideTheirBox) {
    GameObject* label = GameObject::Create("label", &canvas_->transform());
    Place(label, {640, 360}, {400, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "GARAGE";
    text->fontSize = 60;
    Frame();
    Texture2DPtr frame = render_->CaptureFrame();
    int lit = 0, outside = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            bool on = frame->GetPixel(x, y).r > 0.5f;
            // The label's box in pixels: the centre (640, 360) halves to (320, 180) and the size
            // 400 x 100 to 200 x 50, which gives x from 220 to 420 and y from 155 to 205.
            bool inBox = x >= 220 && x < 420 && y >= 155 && y < 205;
            if (on && inBox) ++lit;
            if (on && !inBox) ++outside;
        }
    // The lower bound shows that letters were drawn at all; the zero below shows that none spill
    // over the box.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
}

// What a scene builds hidden (a panel, a car, a sign) is sent to the GPU when
// the scene loads: showing it later uploads nothing in the middle of play.
TEST_F(UiRenderTest, WhatASceneBuildsHiddenShowsWithoutAnUpload) {
    // Filled in by the scene's builder, which captures it by reference, so it has to outlive the
    // load. It gives the test a hold on objects it did not create itself.
    struct Hidden {
        Ref<GameObject> panel, car, sign;
        Ref<Text> label;
    } hidden;
    world().RegisterScene(1, "hidden things", [&hidden](World&) {
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel", &canvas->transform());
        auto* rt = panel->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        // Centred on the canvas, 900 x 200 units cover 450 x 100 pixels, so x runs from 95 to 545
        // and y from 130 to 230.
        rt->sizeDelta = {900, 200};
        auto* label = panel->AddComponent<Text>();
        label->text = "Zürich Quay 42";  // glyphs and a size nothing else shows
        label->fontSize = 57;
        hidden.label = label;
        GameObject* badge = GameObject::Create("Badge", &panel->transform());
        auto* corner = badge->AddComponent<RectTransform>();
        corner->anchorMin = corner->anchorMax = {0, 0};
        corner->sizeDelta = {40, 40};
        auto picture = Texture2D::Create(8, 8);
        picture->Fill(Color(0, 1, 0, 1));
        picture->Apply();
        badge->AddComponent<Image>()->sprite = Sprite::Create(picture);
        // The panel is switched off only after its label and badge are in place, so it hides them
        // both, and no frame has drawn them by then.
        panel->SetActive(false);
        hidden.panel = panel;

        auto paint = Texture2D::Create(4, 4);
        paint->Fill(Color(1, 0, 0, 1));
        paint->Apply();
        // The car gets a texture and material of its own; with shared ones, an earlier upload
        // could hide a missing one.
        auto material = Material::Create();
        material->setMainTexture(paint);
        GameObject* car = CreatePrimitive(PrimitiveType::Cube, "Car", material);
        car->transform().setPosition({0, 0, 8});
        car->SetActive(false);
        hidden.car = car;

        GameObject* sign = GameObject::Create("Sign");
        sign->transform().setPosition({0, 1, 8});
        sign->AddComponent<TextMesh>()->text = "EXIT 7";
        sign->SetActive(false);
        hidden.sign = sign;
    });
    world().LoadScene(1);
    Frame();  // builds the scene
    Frame();  // draws what shows from the start
    // Counted after the load and the first drawn frame, so any increase from here on is caused by
    // showing the hidden things or changing the label.
    const unsigned long before = gpu::uploadCount();
    hidden.panel->SetActive(true);
    hidden.car->SetActive(true);
    hidden.sign->SetActive(true);
    Frame();
    EXPECT_EQ(gpu::uploadCount(), before);
    // A label that counts (a timer, the speed, money) needs no new glyphs either.
    hidden.label->text = "-1,024.5% 3:07/9";
    Frame();
    EXPECT_EQ(gpu::uploadCount(), before);
    // And they do show.
    EXPECT_GT(render_->lastFrameStats().drawCalls, 0);
    bool labelDrawn = false;
    Texture2DPtr frame = render_->CaptureFrame();
    // Row 180 runs through the middle of the panel, and the scan stays within its width of 95 to
    // 545 pixels. It stops at the first bright pixel.
    for (int x = 100; x < 540 && !labelDrawn; ++x) labelDrawn = frame->GetPixel(x, 180).r > 0.5f;
    EXPECT_TRUE(labelDrawn);
}

// White letters on a white plate: only their outline makes them readable, and
// it rims the letters without covering them.
TEST_F(UiRenderTest, AnOutlinedLabelReadsOverABrightBackground) {
    // The plate is created before the label, and later siblings are drawn on top, so the letters
    // lie over it.
    GameObject* plate = GameObject::Create("plate", &canvas_->transform());
    Place(plate, {640, 360}, {600, 200});
    plate->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    GameObject* label = GameObject::Create("label", &canvas_->transform());
    Place(label, {640, 360}, {400, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "88 KM/H";
    text->fontSize = 60;
    // The same scene is drawn twice. Width 0 is the control: it shows that the dark pixels counted
    // at width 2 come from the outline and nothing else.
    for (float width : {0.0f, 2.0f}) {
        text->outlineWidth = width;
        Frame();
        Texture2DPtr frame = render_->CaptureFrame();
        int dark = 0, white = 0;
        // The counted area, x from 170 to 470 and y from 140 to 220, lies wholly on the plate,
        // which covers y from 130 to 230. The black background outside it therefore never counts
        // as dark.
        for (int y = 140; y < 220; ++y)
            for (int x = 170; x < 470; ++x) {
                float v = frame->GetPixel(x, y).r;
                dark += v < 0.3f;
                white += v > 0.95f;
            }
        if (width == 0) {
            EXPECT_EQ(dark, 0) << "white on white shows nothing";
        } else {
            EXPECT_GT(dark, 150) << "no outline round the letters";
        }
        // The area holds 300 x 80 = 24000 pixels; this modest floor makes sure that the outline
        // does not flood it.
        EXPECT_GT(white, 1000);
    }
    // Over black, the rim lies under the letters: they keep all their white.
    plate->GetComponent<Image>()->color = Color(0, 0, 0, 1);
    // Draws the label with the given outline width and counts the bright pixels. The plate must
    // already be black, or it would be counted together with the letters.
    auto letters = [&](float width) {
        text->outlineWidth = width;
        Frame();
        Texture2DPtr frame = render_->CaptureFrame();
        int white = 0;
        for (int y = 140; y < 220; ++y)
            for (int x = 170; x < 470; ++x) white += frame->GetPixel(x, y).r > 0.8f;
        return white;
    };
    int plain = letters(0);
    EXPECT_GT(plain, 300);
    // Five per cent may be lost to blending at the edges: if the plain letters had 1000 white
    // pixels, more than 950 must remain.
    EXPECT_GT(letters(2), plain * 0.95f) << "the outline covers the letters";
}
