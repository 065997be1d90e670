// The sun's shadows and the sun in the sky, drawn through the headless GL
// context, and the fit of the shadow map to the view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowPass.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

float Luma(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace

class ShadowTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RenderSettings::Reset();
        RenderSettings::current().ambientLight = {0.3f, 0.3f, 0.3f, 1};
        WindowOptions options;
        options.headless = true;
        options.width = 200;
        options.height = 150;
        render_ = &world().AddSystem<RenderSystem>(options);
        if (!render_->ready())
            GTEST_SKIP() << "no headless GL context (" << render_->error() << ")";
    }

    // A driver's-eye camera 3 m up, looking 30 degrees down along +z, and a sun
    // for the test to turn.
    struct View {
        Camera* cam;
        GameObject* sun;
    };
    View DriversView() {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().SetPositionAndRotation({0, 3, 0}, Quat::Euler(30, 0, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        return {cam, sun};
    }

    // A camera high over the ground looking straight down, the sun nearly overhead.
    Camera* TopView(float height = 20) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().SetPositionAndRotation({0, height, 0}, Quat::Euler(90, 0, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 0.5f;  // lit ground well short of white
        // 20 degrees off overhead, its light travelling towards +x.
        sun->transform().setRotation(Quat::Euler(70, 90, 0));
        return cam;
    }

    GameObject* Ground() {
        GameObject* g = CreatePrimitive(PrimitiveType::Plane, "ground", Material::Create());
        g->transform().setLocalScale({10, 1, 10});
        return g;
    }

    GameObject* Block(Vec3 at, Vec3 size) {
        GameObject* b = CreatePrimitive(PrimitiveType::Cube, "block", Material::Create());
        b->transform().setPosition(at);
        b->transform().setLocalScale(size);
        return b;
    }

    // Brightness at a world point on the ground as the top view shows it.
    float Seen(const Camera& cam, Vec3 world) {
        Vec3 s = cam.WorldToScreenPoint(world);
        return Luma(render_->CaptureFrame()->GetPixel(int(s.x), int(s.y)));
    }

    RenderSystem* render_ = nullptr;
};

// Under a block the ground lies in its shadow; beside it, and on the block's
// sunlit top, the sun shines in full (no surface shades itself).
TEST_F(ShadowTest, ABlockShadesTheGroundUnderItAndNotItsOwnTop) {
    struct Case {
        bool shadows;
        bool shaded;
    } cases[] = {{true, true}, {false, false}};
    Camera* cam = TopView();
    Ground();
    GameObject* block = Block({0, 4, 0}, {3, 1, 3});
    for (const Case& c : cases) {
        RenderSettings::current().shadows = c.shadows;
        block->SetActive(true);
        Frame();
        float open = Seen(*cam, {6, 0, 6});
        float top = Seen(*cam, {0, 4.5f, 0});
        block->SetActive(false);
        Frame();
        float groundLit = Seen(*cam, {0, 0, 0});
        block->SetActive(true);
        Frame();
        // The shadow falls 1.3 to 1.6 m towards +x of the block: past its edge, in sight.
        float under = Seen(*cam, {2.5f, 0, 0});
        EXPECT_GT(open, 0.6f) << "open ground is not in full sun";
        EXPECT_NEAR(top, open, 0.03f) << "the block's top shades itself";
        EXPECT_NEAR(groundLit, open, 0.03f);
        if (c.shaded)
            EXPECT_LT(under, open * 0.6f) << "no shadow beside the block";
        else
            EXPECT_NEAR(under, open, 0.03f) << "a shadow with shadows off";
    }
}

// A renderer's shadow mesh is what the map draws in its mesh's place. Here the
// shadow mesh is the block moved 6 m along x.
TEST_F(ShadowTest, TheMapDrawsARenderersShadowMeshInPlaceOfItsMesh) {
    Camera* cam = TopView();
    Ground();
    GameObject* block = Block({0, 4, 0}, {1, 1, 1});
    auto moved = std::make_shared<MeshData>(*block->GetComponent<MeshFilter>()->mesh);
    for (Vec3& p : moved->positions) p += Vec3{6, 0, 0};
    Frame();
    const float open = Seen(*cam, {4, 0, 5});
    // The sun is 20 degrees off overhead: a shadow lands 1.46 m towards +x of its caster.
    const Vec3 underBlock{1.46f, 0, 0}, underMoved{7.46f, 0, 0};
    EXPECT_LT(Seen(*cam, underBlock), open * 0.6f);
    EXPECT_NEAR(Seen(*cam, underMoved), open, 0.03f);
    block->GetComponent<MeshRenderer>()->shadowMesh = moved;
    Frame();
    EXPECT_NEAR(Seen(*cam, underBlock), open, 0.03f) << "the block's own mesh cast the shadow";
    EXPECT_LT(Seen(*cam, underMoved), open * 0.6f) << "the shadow mesh cast none";
}

// What stands between the sun and the view shades it even when the camera
// does not see it: a tall wall well behind the camera's back, far outside the
// part of the view the map covers.
TEST_F(ShadowTest, ACasterOutOfSightStillShadesTheView) {
    RenderSettings::current().shadowDistance = 30;
    auto [cam, sun] = DriversView();
    sun->transform().setRotation(Quat::Euler(45, 0, 0));  // low, from behind the camera
    Ground();
    Frame();
    Vec3 spot{0, 0, 8};
    float before = Seen(*cam, spot);
    GameObject* wall = Block({0, 30, -30}, {30, 60, 1});
    Frame();
    EXPECT_LT(cam->WorldToViewportPoint(wall->transform().position()).z, 0) << "behind the camera";
    EXPECT_LT(Seen(*cam, spot), before * 0.6f);
}

// The same for a caster whose bounds lie wholly behind the camera and above it
// (an overpass behind the car): the map takes casters the view leaves out.
TEST_F(ShadowTest, ACasterWhollyBehindAndAboveTheCameraShadesTheView) {
    RenderSettings::current().shadowDistance = 30;
    auto [cam, sun] = DriversView();
    sun->transform().setRotation(Quat::Euler(45, 0, 0));  // from behind the camera
    Ground();
    Frame();
    Vec3 spot{0, 0, 5};
    float before = Seen(*cam, spot);
    GameObject* slab = Block({0, 45, -43}, {30, 2, 30});
    Frame();
    Vec4 planes[6];
    FrustumPlanes(cam->viewProjection(), planes);
    EXPECT_FALSE(SphereVisible(planes, slab->transform().position(), 26.0f)) << "in view";
    EXPECT_LT(Seen(*cam, spot), before * 0.6f);
}

// The map draws only casters whose shadow can fall in the shadowed part of the
// view; one out of sight whose shadow reaches into it still shades it.
TEST_F(ShadowTest, OnlyCastersWhoseShadowCanFallInSightAreDrawnIntoTheMap) {
    struct Case {
        const char* what;
        Vec3 sunAngles, at, size;
        bool drawn;
    } cases[] = {
        {"a low block behind the camera, the sun behind it",
         {45, 0, 0},
         {0, 0.5f, -15},
         {1, 1, 1},
         false},
        {"a low block behind the camera, the sun in front",
         {45, 180, 0},
         {0, 0.5f, -15},
         {1, 1, 1},
         false},
        {"a tower beside the view, the sun beside it", {45, 90, 0}, {-16, 8, 10}, {2, 16, 2}, true},
    };
    RenderSettings::current().shadowDistance = 30;
    auto [cam, sun] = DriversView();
    Ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sun->transform().setRotation(Quat::Euler(c.sunAngles.x, c.sunAngles.y, c.sunAngles.z));
        Frame();
        const long alone = render_->lastFrameStats().shadowTriangles;
        const Vec3 spot{-3, 0, 10};
        const float lit = Seen(*cam, spot);
        GameObject* block = Block(c.at, c.size);
        Frame();
        Vec4 planes[6];
        FrustumPlanes(cam->viewProjection(), planes);
        EXPECT_FALSE(SphereVisible(planes, c.at, c.size.length() * 0.5f)) << "in view";
        EXPECT_EQ(render_->lastFrameStats().shadowTriangles > alone, c.drawn);
        if (c.drawn) EXPECT_LT(Seen(*cam, spot), lit * 0.6f) << "no shadow in sight";
        engine::DestroyImmediate(block);
    }
}

TEST_F(ShadowTest, TheSunShowsInTheSkyWhereItsLightComesFrom) {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Skybox;
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    // Light travelling towards -z and down: the sun stands ahead of a camera looking +z, up 20
    // degrees.
    sun->transform().setRotation(Quat::Euler(20, 180, 0));
    go->transform().setRotation(Quat::Euler(-20, 0, 0));
    Frame();
    float atSun = Luma(render_->CaptureFrame()->GetPixel(100, 75));
    float aside = Luma(render_->CaptureFrame()->GetPixel(10, 75));
    EXPECT_GT(atSun, 0.95f);
    EXPECT_GT(atSun, aside + 0.15f);
    RenderSettings::current().skySun = false;
    Frame();
    EXPECT_LT(Luma(render_->CaptureFrame()->GetPixel(100, 75)), atSun - 0.15f);
}

// The map covers the near part of the view whichever way the camera looks,
// and moves in whole texels as the camera moves, so edges do not crawl.
class ShadowFitTest : public testing_support::TestWorld {};

TEST_F(ShadowFitTest, TheMapCoversTheViewSliceAndMovesInWholeTexels) {
    GameObject* go = GameObject::Create("camera");
    auto* cam = go->AddComponent<Camera>();
    const Vec3 sun = Vec3{0.3f, -0.8f, 0.5f}.normalized();
    const int resolution = 1024;
    const float distance = 60;
    struct View {
        Vec3 position;
        Quat rotation;
    } views[] = {{{0, 2, 0}, Quat::Euler(10, 0, 0)},
                 {{100, 30, -50}, Quat::Euler(40, 135, 0)},
                 {{-20, 1, 300}, Quat::Euler(-5, 270, 0)}};
    for (const View& v : views) {
        go->transform().SetPositionAndRotation(v.position, v.rotation);
        Mat4 m = ShadowPass::FitToView(*cam, sun, distance, resolution, 100);
        float h = distance * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
        for (float d : {cam->nearClipPlane, distance})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    float hh = h * d / distance;
                    Vec3 corner =
                        go->transform().TransformPoint({sx * hh * cam->aspect(), sy * hh, d});
                    Vec3 p = m.MultiplyPoint(corner);
                    EXPECT_LE(std::fabs(p.x), 1.0f);
                    EXPECT_LE(std::fabs(p.y), 1.0f);
                    EXPECT_LE(std::fabs(p.z), 1.0f);
                }
        // A fixed point's place in the map, in texels: its fraction stays as the camera creeps.
        Vec3 fixed = v.position + Vec3{3, 0, 7};
        auto texels = [&](const Mat4& mm) {
            Vec3 p = mm.MultiplyPoint(fixed);
            return Vec2{(p.x * 0.5f + 0.5f) * resolution, (p.y * 0.5f + 0.5f) * resolution};
        };
        Vec2 before = texels(m);
        go->transform().setPosition(v.position + Vec3{0.0137f, 0.0071f, 0.0293f});
        Vec2 after = texels(ShadowPass::FitToView(*cam, sun, distance, resolution, 100));
        auto frac = [](float x) { return x - std::floor(x); };
        EXPECT_NEAR(frac(before.x), frac(after.x), 1e-2f);
        EXPECT_NEAR(frac(before.y), frac(after.y), 1e-2f);
    }
}
