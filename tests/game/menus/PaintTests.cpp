// Painting a garage car through the menu scene as the game builds it: the
// pointer on the car, the tools, undo, the bake and the saved painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureResources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/util/Base64.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/SelectColor.h"
#include "game/menus/TexturePainter.h"
#include "game/menus/checkCar.h"
#include "tests/game/menus/MenuFixture.h"

using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vec2;

namespace {

// Puts a headless renderer behind the menu scene, so that strokes are really drawn and can be read
// back. OpenPaint has to come first in a test: it fills saver and painter, which the other helpers
// read. Those helpers find points on the car by ray and then send them as finger 0.
class PaintTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        engine::WindowOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 180;
        render = &world().AddSystem<engine::RenderSystem>(options);
        // A skip in SetUp also skips the test body, so no test goes on without a renderer that is
        // ready.
        if (!render->ready()) GTEST_SKIP() << "no headless GL context: " << render->error();
        PlayerPrefs::DeleteAll();
        // The menu clears a store that lacks this marker, so it goes back in right after
        // DeleteAll.
        PlayerPrefs::SetInt("update1", 1);
    }

    // The menu, then PAINT on the customisation panel for `car`.
    void OpenPaint(int car = 0) {
        LoadMenu();
        // goPaint decides by Config::car whether painting may open, so the car is set before the
        // taps.
        Config::car = car;
        ASSERT_TRUE(Tap("openCastomization"));
        ASSERT_TRUE(Tap("goPaint"));
        saver = menu->painting.get();
        ASSERT_NE(saver, nullptr);
        painter = saver->painter.get();
        ASSERT_TRUE(saver->isPainting());
        Frame();
    }

    // Screen points across the painted car's body (left to right at its middle
    // height), found by rays from the paint camera that meet the body's surface.
    std::vector<Vec2> AcrossTheBody() {
        engine::Camera* cam = painter->sceneCamera.get();
        std::vector<Vec2> points;
        float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        // On a 320 by 180 screen this walks x from 80 to below 240 in steps of 2 at y = 90. Points
        // that miss the body are left out, so neighbours in the result can lie further apart than
        // 2 pixels.
        for (float x = 0.25f * w; x < 0.75f * w; x += 2)
            if (OnBody({x, 0.5f * h}, *cam)) points.push_back({x, 0.5f * h});
        return points;
    }
    // Holds when the ray meets something on the paint layers within 200 units and no UI lies over
    // the point. A spot on the car behind a panel therefore does not count.
    bool OnBody(Vec2 p, engine::Camera& cam) {
        engine::Ray ray = cam.ScreenPointToRay(p);
        engine::RaycastHit hit;
        return engine::Physics::Raycast(ray.origin, ray.direction, hit, 200,
                                        painter->paintLayers) &&
               !ui->IsPointerOverUi(p);
    }
    // Takes the hit as given, so p has to be a point that meets the body, such as one from
    // AcrossTheBody. Otherwise the result says nothing about the car.
    Vec2 TexCoordAt(Vec2 p) {
        engine::Ray ray = painter->sceneCamera->ScreenPointToRay(p);
        engine::RaycastHit hit;
        engine::Physics::Raycast(ray.origin, ray.direction, hit, 200, painter->paintLayers);
        return hit.textureCoord;
    }

    // The finger through these points: down on the first, up on the last.
    void Drag(const std::vector<Vec2>& points) {
        // The list must hold at least one point. Each event gets a frame of its own, so no
        // position is overwritten before the game has seen it: eight points take nine frames. With
        // a single point the loop is passed over, and the drag is a press and release on the spot.
        input->PointerDown(0, points.front().x, points.front().y);
        Frame();
        for (std::size_t i = 1; i < points.size(); ++i) {
            input->PointerMove(0, points[i].x, points[i].y);
            Frame();
        }
        input->PointerUp(0, points.back().x, points.back().y);
        Frame();
    }
    void Stroke() {
        std::vector<Vec2> across = AcrossTheBody();
        // More than ten points also makes the step to begin() + 8 below valid.
        ASSERT_GT(across.size(), 10u) << "the paint camera shows the body";
        Drag({across.begin(), across.begin() + 8});
    }
    void Stamp() {
        std::vector<Vec2> across = AcrossTheBody();
        ASSERT_FALSE(across.empty());
        // The middle of the list lies well inside the body, away from its edges.
        Drag({across[across.size() / 2]});
    }

    engine::Material& Base() { return *saver->mesho->material(); }
    // Maps a texture coordinate to a pixel in rows of t.width(). Only the upper end is clamped: in
    // a texture 4 wide, u = 0.5 gives column 2, and u = 1 would give 4 and is held at 3. Negative
    // coordinates are not allowed.
    static engine::Color32 PixelAt(const engine::Texture2D& t, Vec2 uv) {
        int x = std::min(int(uv.x * t.width()), t.width() - 1);
        int y = std::min(int(uv.y * t.height()), t.height() - 1);
        return t.GetPixels32()[std::size_t(y) * t.width() + x];
    }
    // The limits leave room for blending at the brush. White fails on green and blue, and pure
    // blue fails on red, so neither the repainted body nor another picture passes for the stroke.
    static bool Reddish(engine::Color32 c) { return c.r > 180 && c.g < 90 && c.b < 90; }

    engine::RenderSystem* render = nullptr;
    ImageSaver* saver = nullptr;
    TexturePainter* painter = nullptr;
};

// Does one action of each kind, then undoes them and compares the base after every step. The first
// repaint replaces a texture and is recorded as "repaint"; the second replaces a flat colour and
// is recorded as "repaintColor", because undo has to bring back something different in each case.
TEST_F(PaintTest, UndoTakesBackEachKindOfActionLastFirst) {
    OpenPaint();
    // Kept so that the end of the test can ask for this very texture object, not one that merely
    // looks the same.
    engine::TexturePtr painted = Base().mainTexture();
    ASSERT_TRUE(painted);
    EXPECT_FALSE(Shown("clean")) << "nothing to undo yet";
    ASSERT_TRUE(Tap("paintMode"));
    Stroke();
    ASSERT_TRUE(Tap("decalMode"));
    Stamp();
    // Setting the colour directly takes the place of a touch on the picker. Blue and then green
    // lets the undo steps tell the two repaints apart.
    SelectColor::col = {0, 0, 1, 1};
    ASSERT_TRUE(Tap("repainterMode"));
    ASSERT_TRUE(Tap("RepaintCar"));
    SelectColor::col = {0, 1, 0, 1};
    ASSERT_TRUE(Tap("RepaintCar"));
    ASSERT_TRUE(Tap("RestoreDefeault"));
    ASSERT_TRUE(Tap("RestoreDefeault")) << "the button is there";
    EXPECT_EQ(painter->actions, (std::vector<std::string>{"paint", "decal", "repaint",
                                                          "repaintColor", "restoreColor"}))
        << "the second restore of the factory texture does nothing";
    EXPECT_EQ(Base().mainTexture(), saver->clearimg[0]);
    ASSERT_EQ(painter->paintGroups.size(), 1u);
    // The plain pointer is good only until the paint action is undone, which deletes the group.
    GameObject* stroke = painter->paintGroups[0].get();
    ASSERT_NE(stroke, nullptr);
    EXPECT_FALSE(stroke->activeSelf()) << "a repaint hides the marks";

    engine::LogCapture log;
    // The state expected after each undo, newest action first. Taking back the restore shows green
    // again, taking back the green repaint shows blue, and taking back the blue one returns to a
    // texture, which the last two steps leave in place.
    struct Step {
        const char* undone;
        bool textured;  // the base shows a texture (else a flat colour)
        // Compared only when textured is false.
        Color color;
        bool marksShown;
    } steps[] = {
        {"restoreColor", false, {0, 1, 0, 1}, true}, {"repaintColor", false, {0, 0, 1, 1}, true},
        {"repaint", true, Color::white(), true},     {"decal", true, Color::white(), true},
        {"paint", true, Color::white(), true},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Tap("clean")) << s.undone;
        EXPECT_TRUE(log.contains(std::string("UNDO ") + s.undone));
        EXPECT_EQ(bool(Base().mainTexture()), s.textured) << s.undone;
        if (!s.textured) {
            EXPECT_EQ(Base().color, s.color) << s.undone;
        }
    }
    EXPECT_EQ(Base().mainTexture(), painted) << "the texture painting opened on";
    EXPECT_TRUE(painter->actions.empty());
    EXPECT_TRUE(painter->paintGroups.empty());
    EXPECT_TRUE(painter->decalGroups.empty());
    Frame();  // what is deleted goes at the end of a frame
    EXPECT_EQ(painter->brushContainer->transform().childCount(), 0) << "every mark undone";
    EXPECT_FALSE(Shown("clean")) << "undoing the last action hides the button";
    // Called directly, because the button is hidden by now and cannot be tapped.
    saver->clean();  // nothing left: nothing happens
    EXPECT_FALSE(log.contains("UNDO  "));
}

TEST_F(PaintTest, AStrokeThatLeavesTheBodyEndsThereAsOneStep) {
    OpenPaint();
    ASSERT_TRUE(Tap("paintMode"));
    std::vector<Vec2> across = AcrossTheBody();
    ASSERT_GT(across.size(), 10u);
    // Over the body, off it (above the car, clear of the panels), back onto it, up.
    Vec2 off{across[4].x, 0.2f * engine::Screen::height()};
    // Makes sure the point is a real miss; if it still met the car, the stroke would never be
    // broken and the test would prove nothing.
    ASSERT_FALSE(OnBody(off, *painter->sceneCamera));
    // The press and the next two moves are on the body, the fourth point ends the stroke, and the
    // last two are on the body again with the finger still down.
    Drag({across[0], across[2], across[4], off, across[6], across[8]});
    EXPECT_EQ(painter->actions, std::vector<std::string>{"paint"});
    ASSERT_EQ(painter->paintGroups.size(), 1u);
    // The stroke must not count as running once the finger is up, or the next frame could go on
    // with it.
    EXPECT_FALSE(TexturePainter::paintNow);
    int marks = painter->paintGroups[0]->transform().childCount();
    EXPECT_GE(marks, 2) << "a mark a frame while on the body";
    // The one child is the stroke's group; a second would mean that the return to the body had
    // opened another.
    EXPECT_EQ(painter->brushContainer->transform().childCount(), 1)
        << "coming back with the button held starts nothing new";
}

TEST_F(PaintTest, TheLastDecalFollowsTheSlidersUntilTheToolChanges) {
    OpenPaint();
    ASSERT_TRUE(Tap("decalMode"));
    Stamp();
    // Held apart from painter->lastDecal, which moves on when the tool or decal changes, while the
    // test still has to look at this decal.
    GameObject* decal = painter->lastDecal.get();
    ASSERT_NE(decal, nullptr);
    auto* size = GameObject::Find("DecalSize")->GetComponent<engine::ui::Slider>();
    size->setValue(2);
    // The slider's value reaches the decal during a frame, not inside setValue.
    Frame();
    EXPECT_NEAR(decal->transform().localScale().x, 2, 1e-4f);
    ASSERT_TRUE(Tap("nextDecal"));
    size->setValue(0.5f);
    Frame();
    EXPECT_NEAR(decal->transform().localScale().x, 2, 1e-4f) << "a new decal choice fixes it";
    // Undoing a decal that follows the sliders leaves nothing that writes to it.
    Stamp();
    ASSERT_TRUE(Tap("clean"));
    EXPECT_EQ(painter->lastDecal.get(), nullptr);
    // With no decal left to follow it, the slider is moved and a frame is run; getting through
    // that frame is the check.
    size->setValue(1.5f);
    Frame();
}

TEST_F(PaintTest, ASavedPaintingIsAnOpaquePngThatComesBackOnTheCar) {
    // The canvas position of a hit holds for any canvas size, not only a unit canvas.
    for (float halfSize : {0.5f, 1.0f}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("update1", 1);
        OpenPaint();
        // An orthographic size is half the height of the view, so the base must be scaled to twice
        // that to keep filling the canvas: 0.5 needs a scale of 1, and 1.0 needs 2.
        painter->canvasCam->orthographicSize = halfSize;
        saver->mesho->transform().setLocalScale({2 * halfSize, 2 * halfSize, 1});
        // Car 0 is red from the factory: the body first in white, then the stroke.
        ASSERT_TRUE(Tap("repainterMode"));
        SelectColor::col = Color::white();
        ASSERT_TRUE(Tap("RepaintCar"));
        ASSERT_TRUE(Tap("paintMode"));  // in the picker's colour, red when it opens
        std::vector<Vec2> across = AcrossTheBody();
        ASSERT_GT(across.size(), 10u);
        // The same points serve twice: as the drag, and after the save to look up where the stroke
        // should be in the picture.
        std::vector<Vec2> stroke(across.begin(), across.begin() + 8);
        Drag(stroke);
        ASSERT_TRUE(Tap("savePaint"));
        RunFrames(3);
        EXPECT_FALSE(saver->isPainting()) << halfSize;
        EXPECT_EQ(PlayerPrefs::GetInt("car0save"), 1) << halfSize;
        auto bytes = engine::Base64::Decode(PlayerPrefs::GetString("car0"));
        ASSERT_TRUE(bytes) << halfSize;
        // A PNG starts with an 8-byte signature, then 4 bytes of length, 4 of chunk type, 4 of
        // width, 4 of height and 1 of bit depth. That makes 25 bytes, so the colour type is at
        // index 25.
        ASSERT_GT(bytes->size(), 26u);
        EXPECT_EQ((*bytes)[25], 2) << "colour type 2: RGB, no alpha";
        // The 2 by 2 size is only a start; loading the picture replaces it, as the size checks
        // below show.
        auto png = engine::Texture2D::Create(2, 2);
        ASSERT_TRUE(png->LoadImage(*bytes));
        EXPECT_EQ(png->width(), painter->canvasTexture->width());
        EXPECT_EQ(png->height(), painter->canvasTexture->height());
        std::vector<Vec2> uvs;
        for (Vec2 p : stroke) uvs.push_back(TexCoordAt(p));
        // The two ends of the stroke are left out, so of the eight points 1 to 6 are checked.
        for (std::size_t i = 1; i + 1 < uvs.size(); ++i) {
            engine::Color32 c = PixelAt(*png, uvs[i]);
            EXPECT_TRUE(Reddish(c)) << "half-size " << halfSize << ", stroke point " << i << ": "
                                    << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }
        // Green tells the two colours apart: it is 255 in white and near 0 in the red of the
        // stroke.
        engine::Color32 away = PixelAt(*png, {0.5f, 0.5f});
        EXPECT_EQ(int(away.g), 255) << "white away from the stroke, no cursor";
        EXPECT_EQ(saver->loadText[0]->width(), png->width());

        // A new visit to the menu puts it on the display car again.
        LoadMenu();
        // Loading the menu built a new scene, so the saver is fetched again instead of using the
        // member from OpenPaint.
        ImageSaver* again = menu->painting.get();
        auto* body = again->cars[0].get();
        auto shown = std::dynamic_pointer_cast<engine::Texture2D>(
            body->materials[std::size_t(again->ids[0])]->mainTexture());
        ASSERT_TRUE(shown) << halfSize;
        EXPECT_EQ(shown->width(), png->width());
        EXPECT_TRUE(Reddish(PixelAt(*shown, uvs[3]))) << halfSize;
    }
}

TEST_F(PaintTest, ABrokenPaintingIsLoggedAndTheCarKeepsItsFactoryTexture) {
    // The stored text fails at different stages: the first does not decode at all, while the
    // second decodes to 40 equal bytes that no image loader accepts.
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {
        {"not Base64", "@@@ not a picture @@@"},
        {"Base64 of no picture", engine::Base64::Encode(std::vector<std::uint8_t>(40, 7))},
        {"an empty value", ""},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("update1", 1);
        PlayerPrefs::SetString("car0", c.stored);
        PlayerPrefs::SetInt("car0save", 1);
        // Opened before the menu loads, since that is when the saved painting is read and the
        // message written.
        engine::LogCapture log;
        LoadMenu();
        ImageSaver* s = menu->painting.get();
        EXPECT_TRUE(log.containsPart("saved painting of car 0")) << c.what;
        EXPECT_EQ(s->cars[0]->materials[std::size_t(s->ids[0])]->mainTexture(), s->clearimg[0])
            << c.what;
        EXPECT_EQ(PlayerPrefs::GetString("car0"), c.stored) << c.what << ": the value stays";
    }
}

TEST_F(PaintTest, OnlyOrdinaryCarsOpenPainting) {
    LoadMenu();
    // The refused cars go first. Once car 15 has opened painting, isPainting would be true
    // whatever a later refusal did.
    for (int car : {16, 18}) {
        Config::car = car;
        menu->check->goPaint();
        EXPECT_FALSE(menu->painting->isPainting()) << car;
    }
    Config::car = 15;
    menu->check->goPaint();
    EXPECT_TRUE(menu->painting->isPainting());
}

TEST_F(PaintTest, AFreshInstallClearsTheStoreOnceAndTransparentPixelsTurnWhite) {
    LoadMenu();
    // A save from before paintings: no marker.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("coins", 300);
    world().LoadScene(4);
    RunFrames(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "the one-time reset";
    EXPECT_EQ(PlayerPrefs::GetInt("update1"), 1);
    // Written again after the reset, so the next menu load has something to lose if the marker
    // were ignored.
    PlayerPrefs::SetInt("coins", 300);
    LoadMenu();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300) << "only once";
    for (const engine::TexturePtr& t : menu->painting->loadText) {
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(t);
        // Entries that are empty or another kind of texture have no pixels to read here.
        if (!texture) continue;
        for (engine::Color32 p : texture->GetPixels32()) ASSERT_EQ(p.a, 255);
    }
}

// A run without a renderer never draws the canvas: saving must not store a black car.
class PaintWithoutPictureTest : public MenuSceneTest {};

TEST_F(PaintWithoutPictureTest, ASaveOfACanvasNeverDrawnKeepsTheStoredPainting) {
    auto earlier = engine::Texture2D::Create(4, 4);
    earlier->Fill({0, 0, 1, 1});
    // A valid picture already in the store, so any overwrite shows up as a different string.
    const std::string stored = engine::Base64::Encode(earlier->EncodeToPNG());
    PlayerPrefs::SetInt("update1", 1);
    PlayerPrefs::SetString("car0", stored);
    PlayerPrefs::SetInt("car0save", 1);
    LoadMenu();
    Config::car = 0;
    ASSERT_TRUE(Tap("openCastomization"));
    ASSERT_TRUE(Tap("goPaint"));
    engine::LogCapture log;
    ASSERT_TRUE(Tap("savePaint"));
    RunFrames(4);
    EXPECT_TRUE(
        log.contains("TexturePainter: the canvas has never been drawn; the painting is not saved"));
    EXPECT_EQ(PlayerPrefs::GetString("car0"), stored);
    // Painting closes although nothing was stored, so the player is not held in the tool.
    EXPECT_FALSE(menu->painting->isPainting());
}

}  // namespace
