// Levels of detail and what the renderer leaves out, checked on pixels of a
// headless frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

const Color kBackground{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Alpha is not compared; a channel may be off by just under 0.05, about 12 steps of 255.
bool NearColour(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
           std::fabs(a.b - b.b) < 0.05f;
}

class LodAndCullingTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The settings are global and a test here changes lodBias, so they are put back before
        // each test.
        RenderSettings::Reset();
        WindowOptions options;
        options.headless = true;
        options.width = 160;
        options.height = 120;
        render_ = &world().AddSystem<RenderSystem>(options);
        // Skipping in SetUp also keeps the test body from running, so camera_ is not used while it
        // is null.
        if (!render_->ready())
            GTEST_SKIP() << "no headless GL context (" << render_->error() << ")";
        GameObject* go = GameObject::Create("Main Camera");
        camera_ = go->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = kBackground;
        // The farthest shot is from 1000 m. The far plane lies well beyond it, so an object that
        // vanishes was dropped by its LOD group and not clipped.
        camera_->farClipPlane = 5000;
    }
    MeshRenderer* Cube(const char* name, Color c, Vec3 size) {
        auto m = Material::Create(c);
        m->lit = false;
        GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, m);
        go->transform().setLocalScale(size);
        return go->GetComponent<MeshRenderer>();
    }
    // A red cube near, a blue one (as big) far, nothing past `drawnUpTo`.
    LODGroup* TwoLevels(float nearUpTo, float drawnUpTo) {
        MeshRenderer* near = Cube("near", kRed, {2, 2, 2});
        MeshRenderer* far = Cube("far", kBlue, {2, 2, 2});
        auto* group = GameObject::Create("group")->AddComponent<LODGroup>();
        group->size = 2;
        const float k = 2 * std::tan(30 * kDeg2Rad);  // view height at 1 m, 60 degrees
        // A level's threshold is the object's height as a share of the view at that level's last
        // distance. For TwoLevels(20, 100) these are 2 / (1.155 * 20) = 0.087 and 2 / (1.155 *
        // 100) = 0.017, in falling order.
        group->SetLODs({{2 / (k * nearUpTo), {near}}, {2 / (k * drawnUpTo), {far}}});
        return group;
    }
    // Draws a new frame before reading, so whatever was changed just before the call is in the
    // pixel returned; (80, 60) is the middle of 160 x 120.
    Color Centre() {
        Frame();
        return render_->CaptureFrame()->GetPixel(80, 60);
    }
    void Look(Vec3 from, Vec3 at) {
        camera_->transform().setPosition(from);
        camera_->transform().LookAt(at);
    }

    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(LodAndCullingTest, ALevelShowsWhileTheObjectIsTallEnoughOnScreen) {
    TwoLevels(20, 100);
    struct Case {
        float distance;
        Color seen;
    };
    // At 19 m the cube fills 0.091 of the view, above 0.087, so red shows; at 21 m it fills 0.082,
    // so blue does. At 101 m it is still about 2 pixels tall, so the background there comes from
    // the group and not from the cube being too small to see.
    const Case cases[] = {{5, kRed},   {19, kRed},         {21, kBlue},
                          {99, kBlue}, {101, kBackground}, {400, kBackground}};
    for (const Case& c : cases) {
        Look({0, 0, -c.distance}, {0, 0, 0});
        Color got = Centre();
        EXPECT_TRUE(NearColour(got, c.seen))
            << "at " << c.distance << " m: " << got.r << "," << got.g << "," << got.b;
    }
}

TEST_F(LodAndCullingTest, ABiasKeepsDetailFurtherAway) {
    // 20 m cubes: red up to 100 m, blue up to 500 m.
    MeshRenderer* near = Cube("near", kRed, {20, 20, 20});
    MeshRenderer* far = Cube("far", kBlue, {20, 20, 20});
    auto* group = GameObject::Create("group")->AddComponent<LODGroup>();
    group->size = 20;
    const float k = 2 * std::tan(30 * kDeg2Rad);
    group->SetLODs({{20 / (k * 100), {near}}, {20 / (k * 500), {far}}});
    struct Case {
        float bias, distance;
        Color seen;
    };
    // A bias of 3 triples the distances: red reaches 300 m and blue 1500 m, so 200 m turns from
    // blue to red and 1000 m from nothing to blue.
    const Case cases[] = {
        {1, 200, kBlue}, {3, 200, kRed}, {1, 1000, kBackground}, {3, 1000, kBlue}};
    for (const Case& c : cases) {
        RenderSettings::current().lodBias = c.bias;
        Look({0, 0, -c.distance}, {0, 0, 0});
        EXPECT_TRUE(NearColour(Centre(), c.seen))
            << "bias " << c.bias << " at " << c.distance << " m";
    }
}

TEST_F(LodAndCullingTest, AWiderViewShowsTheSameObjectSmallerSoItDropsDetailSooner) {
    LODGroup* group = TwoLevels(20, 100);
    // Tangents of half the view angle, as LevelFor takes them. At 15 m the object fills 2 / (2 *
    // 0.577 * 15) = 0.115 of a 60 degree view, above 0.087, but 2 / 30 = 0.067 of a 90 degree one.
    const float tan60 = std::tan(30 * kDeg2Rad), tan90 = std::tan(45 * kDeg2Rad);
    EXPECT_EQ(group->LevelFor({0, 0, -15}, tan60, false, 0), 0);
    EXPECT_EQ(group->LevelFor({0, 0, -15}, tan90, false, 0), 1);
    // Orthographic: by the view's height alone.
    EXPECT_EQ(group->LevelFor({0, 0, -1000}, tan60, true, 0.5f), 0);
    // -1 means that no level is drawn. The camera is 1 m away, yet a view this tall leaves the 2 m
    // object under the last threshold of 0.017.
    EXPECT_EQ(group->LevelFor({0, 0, -1}, tan60, true, 500), -1);
}

TEST_F(LodAndCullingTest, AGroupOutOfViewIsLeftOutWholeAndComesBack) {
    TwoLevels(20, 100);
    Look({0, 0, -10}, {0, 0, -20});  // facing away
    Frame();
    EXPECT_GE(render_->lastFrameStats().culled, 2);
    EXPECT_EQ(render_->lastFrameStats().drawCalls, 0);
    Look({0, 0, -10}, {0, 0, 0});
    EXPECT_TRUE(NearColour(Centre(), kRed));
}

TEST_F(LodAndCullingTest, AGroupSwitchedOffShowsAllItsLevels) {
    LODGroup* group = TwoLevels(20, 100);
    group->setEnabled(false);
    Look({0, 0, -400}, {0, 0, 0});
    Frame();
    // At 400 m an enabled group would draw nothing. Draws are counted because the two cubes
    // overlap on screen, so a pixel could not show both; their materials differ, so they cannot
    // share a draw.
    EXPECT_EQ(render_->lastFrameStats().drawCalls, 2);
}

TEST_F(LodAndCullingTest, BackFacesAreLeftOutOnlyWhereTheMaterialSaysSo) {
    struct Case {
        bool cull;
        Color fromBehind;
    };
    for (const Case& c : {Case{false, kRed}, Case{true, kBackground}}) {
        auto m = Material::Create(kRed);
        m->lit = false;
        m->cullBackFaces = c.cull;
        GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "quad", m);
        Look({0, 0, -5}, {0, 0, 0});
        EXPECT_TRUE(NearColour(Centre(), kRed)) << "front, cull " << c.cull;
        Look({0, 0, 5}, {0, 0, 0});
        EXPECT_TRUE(NearColour(Centre(), c.fromBehind)) << "behind, cull " << c.cull;
        // Destroyed at once, or the first case's two-sided quad would still show red from behind
        // in the second.
        engine::DestroyImmediate(quad);
    }
}

// The renderer keeps each object's matrix between frames: it must follow moves,
// its own or its parent's.
TEST_F(LodAndCullingTest, AMovedObjectIsDrawnWhereItIsNow) {
    GameObject* parent = GameObject::Create("parent");
    MeshRenderer* cube = Cube("cube", kRed, {1, 1, 1});
    cube->transform().SetParent(&parent->transform(), false);
    Look({0, 0, -5}, {0, 0, 0});
    EXPECT_TRUE(NearColour(Centre(), kRed));
    cube->transform().setLocalPosition({5, 0, 0});
    EXPECT_TRUE(NearColour(Centre(), kBackground));
    // Just the parent is written here: -5 + 5 brings the cube back to the centre, so a matrix kept
    // for the cube must be renewed when its parent moves.
    parent->transform().setPosition({-5, 0, 0});
    EXPECT_TRUE(NearColour(Centre(), kRed));
}

// Switched off in any way, an object is not drawn; switched on again, it is.
TEST_F(LodAndCullingTest, ASwitchedOffObjectIsNotDrawnUntilSwitchedOnAgain) {
    GameObject* parent = GameObject::Create("parent");
    MeshRenderer* cube = Cube("cube", kRed, {1, 1, 1});
    cube->transform().SetParent(&parent->transform(), false);
    Look({0, 0, -5}, {0, 0, 0});
    struct Case {
        const char* what;
        std::function<void(bool on)> set;
    } cases[] = {
        {"the object", [&](bool on) { cube->gameObject().SetActive(on); }},
        {"its parent", [&](bool on) { parent->SetActive(on); }},
        {"its renderer", [&](bool on) { cube->setEnabled(on); }},
        {"its mesh filter",
         [&](bool on) { cube->gameObject().GetComponent<MeshFilter>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(false);
        EXPECT_TRUE(NearColour(Centre(), kBackground));
        c.set(true);
        EXPECT_TRUE(NearColour(Centre(), kRed));
    }
}

}  // namespace
