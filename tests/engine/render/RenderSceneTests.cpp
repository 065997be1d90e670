// Draws small known scenes through the headless GL context and checks pixels.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Alpha is ignored and the limit itself passes: with 0.03 a channel may be off by 7 steps of 255.
bool Near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}

std::string Describe(Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

class RenderSceneTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Tests here change the ambient light and the fog, which are global, so each test starts
        // from the defaults.
        RenderSettings::Reset();
        WindowOptions options;
        options.headless = true;
        options.width = 160;
        options.height = 120;
        render_ = &world().AddSystem<RenderSystem>(options);
        if (!render_->ready())
            GTEST_SKIP() << "no headless GL context (" << render_->error()
                         << "); run scripts/deps to install Mesa's EGL";
    }

    // Stands 5 units in front of the origin and looks along +Z. With a 60 degree view, 5.77 units
    // fit in the 120 rows at z = 0, so one unit is about 20.8 pixels; pixel positions in the tests
    // follow from this.
    Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    // Reads the last frame drawn and does not draw one, so Frame() must come after a change and
    // before this. y counts up from the bottom row.
    Color Pixel(int x, int y) { return render_->CaptureFrame()->GetPixel(x, y); }

    RenderSystem* render_ = nullptr;
};

TEST_F(RenderSceneTest, UnlitQuadShowsItsColourInFrontOfTheClearColour) {
    MakeCamera(Color(0, 0, 1, 1));
    auto mat = Material::Create(Color(1, 0, 0, 1));
    mat->lit = false;
    CreatePrimitive(PrimitiveType::Quad, "red", mat);
    Frame();
    Color centre = Pixel(80, 60), corner = Pixel(2, 2);
    EXPECT_TRUE(Near(centre, Color(1, 0, 0))) << Describe(centre);
    EXPECT_TRUE(Near(corner, Color(0, 0, 1))) << Describe(corner);
}

TEST_F(RenderSceneTest, TexturedQuadShowsItsTextureAndVertexColoursWithoutRenderer) {
    MakeCamera(Color(0, 0, 0, 1));
    auto tex = Texture2D::Create(2, 2);
    // Without blending between texels, a pixel inside a texel has exactly that texel's colour.
    tex->filterMode = FilterMode::Point;
    tex->Fill(Color(0, 1, 0, 1));
    tex->SetPixel(0, 0, Color(1, 1, 0, 1));  // bottom left of the quad
    tex->Apply();
    auto mat = Material::Create();
    mat->lit = false;
    mat->setMainTexture(tex);
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "tex", mat);
    quad->transform().setLocalScale({4, 4, 1});
    // A vertex-coloured mesh with no renderer, off to the right.
    GameObject* plain = GameObject::Create("plain");
    MeshDataPtr mesh = primitives::Quad();
    primitives::Paint(*mesh, Color(1, 0, 1, 1));
    plain->AddComponent<MeshFilter>()->mesh = mesh;
    // One unit nearer than the quad, so a unit is 26 pixels here: the mesh starts at 80 + 2.7 * 26
    // = 150 and runs off the right edge at 160, which leaves column 152 inside it.
    plain->transform().setPosition({3.2f, 0, -1});
    RenderSettings::current().ambientLight = Color(1, 1, 1, 1);
    Frame();
    // The quad spans 4 of the 5.77 units visible at distance 5: centre +-55 px vertically.
    EXPECT_TRUE(Near(Pixel(60, 40), Color(1, 1, 0))) << Describe(Pixel(60, 40));
    EXPECT_TRUE(Near(Pixel(100, 80), Color(0, 1, 0))) << Describe(Pixel(100, 80));
    EXPECT_TRUE(Near(Pixel(152, 60), Color(1, 0, 1))) << Describe(Pixel(152, 60));
}

// Compressed where the driver offers DXT5, as it is otherwise; the picture is the same
// either way (flat colours survive DXT5 exactly).
TEST_F(RenderSceneTest, ACompressedTextureShowsTheSamePicture) {
    MakeCamera(Color(0, 0, 0, 1));
    auto tex = Texture2D::Create(8, 8);
    tex->filterMode = FilterMode::Point;
    tex->Fill(Color(1, 0, 0, 1));
    tex->Compress();
    tex->Apply();
    auto mat = Material::Create();
    mat->lit = false;
    mat->setMainTexture(tex);
    CreatePrimitive(PrimitiveType::Quad, "compressed", mat)->transform().setLocalScale({4, 4, 1});
    engine::LogCapture log;
    Frame();
    EXPECT_TRUE(Near(Pixel(80, 60), Color(1, 0, 0))) << Describe(Pixel(80, 60));
    // Asked after the frame, because a texture is uploaded when it is drawn and not by Apply();
    // the query also needs a current GL context.
    bool offered = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    EXPECT_EQ(tex->isCompressedOnGpu(), offered);
}

// A texture update sends the rectangle around what was written since the last upload,
// and the picture drawn afterwards is the whole of the CPU picture, old and new pixels alike.
TEST_F(RenderSceneTest, ATextureUpdateSendsOnlyTheChangedRectangle) {
    MakeCamera(Color(0, 0, 0, 1));
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        const char* name;
        std::function<void(Texture2D&)> write;
        RectInt expected;
    };
    // On the 16 x 16 texture a write outside is dropped. The 4 x 4 block at (14, 14) would end at
    // 18 and is refused whole: the 2 x 2 corner that would fit is not written either.
    const Case cases[] = {
        {"nothing", [](Texture2D&) {}, {}},
        {"one pixel", [&](Texture2D& t) { t.SetPixel(5, 7, red); }, {5, 7, 1, 1}},
        {"a pixel outside", [&](Texture2D& t) { t.SetPixel(40, 7, red); }, {}},
        {"a block",
         [&](Texture2D& t) { t.SetPixels(2, 3, 4, 2, std::vector<Color>(8, red)); },
         {2, 3, 4, 2}},
        {"two pixels apart",
         [&](Texture2D& t) {
             // Columns 1 to 9 and rows 2 to 4 make a rectangle of 9 x 3, so 27 texels are sent for
             // two written ones.
             t.SetPixel(1, 2, red);
             t.SetPixel(9, 4, red);
         },
         {1, 2, 9, 3}},
        {"two applies before a draw",
         [&](Texture2D& t) {
             t.SetPixel(1, 1, red);
             // Apply() does not empty the rectangle; the upload at the next draw does. So (1, 1)
             // must still be in it when (3, 6) is added, giving columns 1 to 3 and rows 1 to 6.
             t.Apply();
             t.SetPixel(3, 6, Color(0, 0, 1, 1));
         },
         {1, 1, 3, 6}},
        {"a block that does not fit",
         [&](Texture2D& t) { t.SetPixels(14, 14, 4, 4, std::vector<Color>(16, red)); },
         {}},
        {"a fill", [&](Texture2D& t) { t.Fill(red); }, {0, 0, 16, 16}},
        {"a new size", [](Texture2D& t) { t.Reinitialize(8, 4); }, {0, 0, 8, 4}},
    };
    for (const Case& c : cases) {
        auto tex = Texture2D::Create(16, 16);
        tex->filterMode = FilterMode::Point;
        tex->Fill(green);
        // An old pixel that differs from the fill, to show whether a partial update disturbs the
        // rest of the texture.
        tex->SetPixel(15, 15, Color(1, 1, 1, 1));
        tex->Apply();
        auto mat = Material::Create();
        mat->lit = false;
        mat->setMainTexture(tex);
        GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "painted", mat);
        quad->transform().setLocalScale({4, 4, 1});
        // The first draw uploads the whole texture and leaves nothing pending, so the rectangle
        // and the count below come from write() alone.
        Frame();
        ASSERT_TRUE(tex->pendingUpload().empty()) << c.name;
        std::uint64_t before = gpu::uploadedTexels();
        LogCapture log;
        c.write(*tex);
        tex->Apply();
        RectInt r = tex->pendingUpload();
        EXPECT_TRUE(r == c.expected)
            << c.name << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        Frame();
        // The counter grows by the texels really sent: 0 for nothing, 27 for the two pixels apart,
        // 256 for the fill.
        EXPECT_EQ(gpu::uploadedTexels() - before,
                  std::uint64_t(c.expected.width) * std::uint64_t(c.expected.height))
            << c.name;
        // Every texel as drawn: the quad spans 83 px, centred in the 160 x 120 frame.
        Texture2DPtr frame = render_->CaptureFrame();
        for (int ty = 0; ty < tex->height(); ++ty)
            for (int tx = 0; tx < tex->width(); ++tx) {
                // The middle of the texel on screen. With 16 texels across, each is 5.2 pixels
                // wide: tx = 0 gives 38.5 + 2.6, so 41 after rounding down, and tx = 15 gives 118.
                int px = int(38.5f + (tx + 0.5f) * 83.0f / tex->width());
                int py = int(18.5f + (ty + 0.5f) * 83.0f / tex->height());
                Color want = tex->GetPixel(tx, ty), got = frame->GetPixel(px, py);
                ASSERT_TRUE(Near(got, want)) << c.name << " texel " << tx << "," << ty << ": "
                                             << Describe(got) << " for " << Describe(want);
            }
        engine::DestroyImmediate(quad);
    }
}

TEST_F(RenderSceneTest, DirectionalLightShadesFacesByAngle) {
    MakeCamera(Color(0, 0, 0, 1));
    RenderSettings::current().ambientLight = Color(0, 0, 0, 1);
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color(1, 1, 1, 1);
    sun->transform().setRotation(Quat::identity());  // shining along +Z, onto the quad's face
    CreatePrimitive(PrimitiveType::Quad, "lit", Material::Create(Color(1, 1, 1, 1)));
    Frame();
    EXPECT_GT(Pixel(80, 60).r, 0.95f);
    // The cosine between the quad's normal and the way to the light goes from 1 to -1, and a
    // negative one must count as no light.
    sun->transform().setRotation(Quat::Euler(0, 180, 0));  // from behind: dark
    Frame();
    EXPECT_LT(Pixel(80, 60).r, 0.05f);
}

TEST_F(RenderSceneTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* back = MakeCamera(Color(1, 0, 0, 1));
    back->depth = 1;
    Camera* front = MakeCamera(Color(0, 1, 0, 1));
    front->depth = 2;
    // The right half of the frame, columns 80 to 159. This camera has the higher depth and draws
    // later, so its clear replaces the red there but must not reach the left half.
    front->rect = {0.5f, 0, 0.5f, 1};
    Frame();
    EXPECT_TRUE(Near(Pixel(20, 60), Color(1, 0, 0)));
    EXPECT_TRUE(Near(Pixel(140, 60), Color(0, 1, 0)));
    front->setEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(140, 60), Color(1, 0, 0)));
}

TEST_F(RenderSceneTest, RenderTextureReadsBackIntoATexture) {
    MakeCamera(Color(0, 0, 0, 1));
    GameObject* canvasCam = GameObject::Create("canvas cam");
    canvasCam->transform().setPosition({100, 0, -1});
    auto* cam = canvasCam->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the height of the view: it shows 1 x 1 unit on 32 x 32 texels, from (99.5, -0.5) to
    // (100.5, 0.5). The mark fills the upper right quarter, columns and rows 16 to 31, so (24, 24)
    // is blue and (8, 8) stays white.
    cam->orthographicSize = 0.5f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 1, 1, 1);
    cam->targetTexture = RenderTexture::Create(32, 32);
    auto mat = Material::Create(Color(0, 0, 1, 1));
    mat->lit = false;
    GameObject* mark = CreatePrimitive(PrimitiveType::Quad, "mark", mat);
    mark->transform().setPosition({100.25f, 0.25f, 0});
    mark->transform().setLocalScale({0.5f, 0.5f, 1});
    Frame();
    // ReadPixels() takes its pixels from the active render texture, so this comes first. The
    // pointer is static and is cleared afterwards, since it would otherwise still be set in later
    // tests.
    RenderTexture::active = cam->targetTexture.get();
    Texture2D baked(32, 32, TextureFormat::RGB24);
    baked.ReadPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::active = nullptr;
    EXPECT_TRUE(Near(baked.GetPixel(24, 24), Color(0, 0, 1))) << Describe(baked.GetPixel(24, 24));
    EXPECT_TRUE(Near(baked.GetPixel(8, 8), Color(1, 1, 1)));
}

TEST_F(RenderSceneTest, ColourGradingAtSaturationZeroTurnsTheSceneGrey) {
    Camera* cam = MakeCamera(Color(1, 0, 0, 1));
    auto* grading = cam->gameObject().AddComponent<ColorGrading>();
    grading->saturation = 0;
    Frame();
    Color c = Pixel(80, 60);
    // Which grey comes out is not fixed here; equal channels are enough.
    EXPECT_NEAR(c.r, c.g, 0.02f);
    EXPECT_NEAR(c.g, c.b, 0.02f);
    grading->setEnabled(false);
    Frame();
    EXPECT_TRUE(Near(Pixel(80, 60), Color(1, 0, 0)));
}

TEST_F(RenderSceneTest, ColourCurvesScaleEachChannelBeforeTheSaturation) {
    struct Case {
        float red, green, blue, saturation;
        Color expected;
    };
    // The scene is a mid grey; a level of 2 doubles a channel, 0 takes it out.
    const Case cases[] = {
        {0, 1, 1, 1, Color(0, 0.5f, 0.5f)},
        {2, 1, 0.5f, 1, Color(1, 0.5f, 0.25f)},
        {1, 1, 1, 1, Color(0.5f, 0.5f, 0.5f)},
        // Grey after the curves: the luma of (0, 0.5, 0.5).
        {0, 1, 1, 0, Color(0.3936f, 0.3936f, 0.3936f)},
    };
    Camera* cam = MakeCamera(Color(0.5f, 0.5f, 0.5f, 1));
    auto* grading = cam->gameObject().AddComponent<ColorGrading>();
    for (const Case& c : cases) {
        grading->redLevel = c.red;
        grading->greenLevel = c.green;
        grading->blueLevel = c.blue;
        // The last case shows the order. If saturation came first, the grey scene would pass
        // unchanged and red level 0 would leave (0, 0.5, 0.5); with the levels first, that colour
        // is turned into the grey 0.39.
        grading->saturation = c.saturation;
        Frame();
        Color got = Pixel(80, 60);
        EXPECT_TRUE(Near(got, c.expected)) << c.red << " " << c.green << " " << c.blue << " "
                                           << c.saturation << ": " << Describe(got);
    }
}

TEST_F(RenderSceneTest, FogBlendsDistantSurfacesToTheFogColour) {
    MakeCamera(Color(0, 0, 0, 1));
    RenderSettingsData& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = Color(0, 1, 0, 1);
    // The fog is complete from 4 units on and the quad is 5 away, so none of its red is left. The
    // green cannot be the background either, which is black.
    rs.fogStartDistance = 1;
    rs.fogEndDistance = 4;
    auto mat = Material::Create(Color(1, 0, 0, 1));
    mat->lit = false;
    CreatePrimitive(PrimitiveType::Quad, "far", mat);
    Frame();
    EXPECT_TRUE(Near(Pixel(80, 60), Color(0, 1, 0))) << Describe(Pixel(80, 60));
}

TEST_F(RenderSceneTest, ScreenshotIsAPngOfTheFrame) {
    MakeCamera(Color(0, 0.5f, 1, 1));
    Frame();
    std::string path = dataDir().path() + "/shot.png";
    ASSERT_TRUE(render_->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Starts as 1 x 1; LoadImage() gives it the size of the picture, as the width check shows.
    Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(bytes));
    EXPECT_EQ(shot.width(), 160);
    EXPECT_TRUE(Near(shot.GetPixel(5, 5), Color(0, 0.5f, 1)));
}

// A headless window is never swapped, so nothing else hands its frames to the
// driver or holds it back: without a limit a software driver queues frame after
// frame (memory grows and the next upload waits for all of them). One frame may
// still be drawing while the next is made; the one before it must be done.
TEST_F(RenderSceneTest, AHeadlessFrameIsFinishedWhenTheNextOneEnds) {
    MakeCamera(Color(0, 0, 0, 1));
    // Enough blended layers that the frame takes the driver a while to draw.
    auto mat = Material::Create(Color(1, 1, 1, 0.01f), RenderMode::Transparent);
    mat->lit = false;
    // Each layer is larger than the view, 20 units against about 7 in height at that distance, so
    // the layers cover the whole frame.
    for (int i = 0; i < 400; ++i) {
        GameObject* q = CreatePrimitive(PrimitiveType::Quad, "layer", mat);
        q->transform().setPosition({0, 0, 1.0f + i * 0.001f});
        q->transform().setLocalScale({20, 20, 1});
    }
    GLsync drawn = nullptr;
    // The fence goes in behind the drawing commands issued so far in the frame, and is signalled
    // once the driver has carried them out. The callback writes to the local above, so it may run
    // only while this test does.
    render_->AddOverlay(
        [&](DynamicBatch&, int, int) { drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); });
    GLsync before = nullptr;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        ASSERT_NE(drawn, nullptr);
        if (before) {
            // A timeout of 0 just asks for the state. A real wait, or a flush flag, could finish
            // the work here and hide a frame that was still being drawn.
            GLenum state = glClientWaitSync(before, 0, 0);
            EXPECT_TRUE(state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED)
                << "frame " << frame - 1 << " still drawing after the next one ended";
            glDeleteSync(before);
        }
        before = drawn;
        // Cleared so that the null check above fails if the next frame does not run the overlay.
        drawn = nullptr;
    }
    glDeleteSync(before);
}

// Objects sharing a mesh and a material go out as instanced draws: each copy
// must still land where its own transform puts it, past one draw's worth of copies.
TEST_F(RenderSceneTest, CopiesOfOneMeshEachDrawAtTheirOwnPlace) {
    MakeCamera(Color(0, 0, 1, 1));
    auto mat = Material::Create(Color(1, 0, 0, 1));
    mat->lit = false;
    MeshDataPtr quad = primitives::Quad();
    constexpr int kColumns = 8, kRows = 5;  // 40 copies: more than one instanced draw holds
    auto at = [](int col, int row) { return Vec3{-3.15f + col * 0.9f, -2.0f + row * 1.0f, 0}; };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            GameObject* go = GameObject::Create("copy");
            go->AddComponent<MeshFilter>()->mesh = quad;
            // The shared material keeps the copies together; material() would give each renderer
            // its own copy, and they would no longer have one material in common.
            go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
            go->transform().setPosition(at(col, row));
            go->transform().setLocalScale({0.5f, 0.5f, 1});
        }
    Frame();
    constexpr float kPixelsPerUnit = 120 / 5.7735f;  // at distance 5 with a 60 degree view
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            Vec3 p = at(col, row);
            // For the copy at column 0, row 0 this is 80 - 3.15 * 20.8 = 14 and 60 - 2 * 20.8 =
            // 18, rounded down. The copy reaches about 5 pixels to either side, and the gap beside
            // it is tested at column 23.
            int x = int(80 + p.x * kPixelsPerUnit), y = int(60 + p.y * kPixelsPerUnit);
            EXPECT_TRUE(Near(Pixel(x, y), Color(1, 0, 0))) << col << "," << row;
            // Half way to the next copy is background.
            int gx = int(80 + (p.x + 0.45f) * kPixelsPerUnit);
            EXPECT_TRUE(Near(Pixel(gx, y), Color(0, 0, 1))) << col << "," << row;
        }
}

TEST_F(RenderSceneTest, CopiesOfOneMeshAreLitByTheirOwnTurn) {
    MakeCamera(Color(0, 0, 0, 1));
    RenderSettings::current().ambientLight = Color(0, 0, 0, 1);
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color(1, 1, 1, 1);
    sun->transform().setRotation(Quat::identity());
    auto mat = Material::Create(Color(1, 1, 1, 1));
    MeshDataPtr quad = primitives::Quad();
    for (float x : {-1.5f, 1.5f}) {
        GameObject* go = GameObject::Create("copy");
        go->AddComponent<MeshFilter>()->mesh = quad;
        go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
        go->transform().setPosition({x, 0, 0});
        // Both copies can go out in one draw, so the turn must reach the normals copy by copy:
        // with one turn for both, the two pixels would be equally bright.
        if (x > 0) go->transform().setRotation(Quat::Euler(0, 180, 0));  // its back to the sun
    }
    Frame();
    EXPECT_GT(Pixel(49, 60).r, 0.95f) << Describe(Pixel(49, 60));
    EXPECT_LT(Pixel(111, 60).r, 0.05f) << Describe(Pixel(111, 60));
}

// Neighbouring submeshes draw together only when they share a material.
TEST_F(RenderSceneTest, SubmeshesKeepTheirOwnMaterials) {
    MakeCamera(Color(0, 0, 0, 1));
    MeshDataPtr left = primitives::Quad(), right = primitives::Quad();
    std::vector<CombineInstance> parts{{left, Mat4::TRS({-1, 0, 0}, {}, Vec3::one())},
                                       {right, Mat4::TRS({1, 0, 0}, {}, Vec3::one())},
                                       {left, Mat4::TRS({0, 1.5f, 0}, {}, Vec3::one())}};
    GameObject* go = GameObject::Create("two colours");
    // Kept apart, the three parts become submeshes 0 to 2 in order, and submesh i is drawn with
    // materials[i]. Submeshes 1 and 2 are both green and may be drawn together; 0 must stay out of
    // that.
    go->AddComponent<MeshFilter>()->mesh = CombineMeshes(parts, false);
    auto red = Material::Create(Color(1, 0, 0, 1)), green = Material::Create(Color(0, 1, 0, 1));
    red->lit = green->lit = false;
    go->AddComponent<MeshRenderer>()->materials = {red, green, green};
    Frame();
    EXPECT_TRUE(Near(Pixel(59, 60), Color(1, 0, 0))) << Describe(Pixel(59, 60));
    EXPECT_TRUE(Near(Pixel(101, 60), Color(0, 1, 0))) << Describe(Pixel(101, 60));
    EXPECT_TRUE(Near(Pixel(80, 91), Color(0, 1, 0))) << Describe(Pixel(80, 91));
}

// Merged scenery draws the same picture in fewer draws; the pieces keep their
// meshes, blended pieces stay apart, and switching the root off hides it all.
TEST_F(RenderSceneTest, StaticBatchingKeepsThePictureInFewerDraws) {
    MakeCamera(Color(0, 0, 0, 1));
    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<Light>()->color = Color(1, 1, 1, 1);
    sun->transform().setEulerAngles({30, 20, 0});
    GameObject* root = GameObject::Create("scenery");
    // Away from the origin, so a merge that left out the root's place, or counted it twice, would
    // shift the picture.
    root->transform().setPosition({0.3f, -0.2f, 0});
    auto grey = Material::Create(Color(0.7f, 0.7f, 0.7f, 1));
    auto glass = Material::Create(Color(0.2f, 0.4f, 1, 0.5f));
    for (int i = 0; i < 6; ++i) {
        GameObject* box = CreatePrimitive(PrimitiveType::Cube, "box", grey, &root->transform());
        box->transform().setLocalPosition({-2.5f + i, (i % 2) * 0.8f, 0});
        // Turned and unevenly scaled, so both positions and normals must survive the merge for the
        // shading to match.
        box->transform().setLocalRotation(Quat::Euler(10.0f * i, 25, 0));
        box->transform().setLocalScale({0.6f, 1.2f, 0.4f});
    }
    GameObject* painted = GameObject::Create("painted", &root->transform());
    MeshDataPtr quad = primitives::Quad();
    primitives::Paint(*quad, Color(1, 0, 1, 1));
    painted->AddComponent<MeshFilter>()->mesh = quad;
    painted->transform().setLocalPosition({0, -1.5f, -0.5f});
    GameObject* pane = CreatePrimitive(PrimitiveType::Quad, "pane", glass, &root->transform());
    // In front of the boxes and half transparent, so it has to be blended over what lies behind
    // it.
    pane->transform().setLocalPosition({0.5f, 0, -1});
    Frame();
    std::vector<Color32> before = render_->CaptureFrame()->GetPixels32();
    int drawsBefore = render_->lastFrameStats().drawCalls;

    // Six boxes and the painted quad; the pane is blended and not counted.
    EXPECT_EQ(CombineStaticMeshes(*root), 7);
    Frame();
    std::vector<Color32> after = render_->CaptureFrame()->GetPixels32();
    int differing = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Color32 &p = before[i], &q = after[i];
        // A channel may differ by 2 of 255, and 3 of the 19200 pixels by more, since merged
        // vertices can be rounded differently and shift an edge.
        if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2)
            ++differing;
    }
    EXPECT_LE(differing, 3) << "pixels that changed";
    EXPECT_LT(render_->lastFrameStats().drawCalls, drawsBefore);
    EXPECT_TRUE(painted->GetComponent<MeshFilter>()->mesh);
    // It was made without a renderer: the merge gives it one that is switched off, so the piece is
    // not drawn a second time beside the merged mesh.
    EXPECT_FALSE(painted->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(pane->GetComponent<MeshRenderer>()->enabled());

    root->SetActive(false);
    Frame();
    // The centre is back to the black background, so the merged mesh must follow the root's active
    // state as the pieces do.
    EXPECT_TRUE(Near(Pixel(80, 60), Color(0, 0, 0))) << Describe(Pixel(80, 60));
}

// A texture that outlives its window (like the shared font atlas) shows in the next one.
TEST(RenderContextTest, ASharedTextureShowsInEachWindowInTurn) {
    // Made outside the loop and applied once, so the second window, with a GL context of its own,
    // has to get the pixels from the CPU picture without a new Apply().
    auto tex = Texture2D::Create(2, 2);
    tex->Fill(Color(0, 1, 0, 1));
    tex->Apply();
    for (int round = 0; round < 2; ++round) {
        // Destroyed at the end of the round together with its systems, so the first window is gone
        // before the second is made.
        World world;
        world.setFixedFrameTime(0.02f);
        WindowOptions options;
        options.headless = true;
        options.width = 32;
        options.height = 32;
        RenderSystem& render = world.AddSystem<RenderSystem>(options);
        if (!render.ready()) GTEST_SKIP() << render.error();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().setPosition({0, 0, -5});
        auto* camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        auto mat = Material::Create();
        mat->lit = false;
        mat->setMainTexture(tex);
        CreatePrimitive(PrimitiveType::Quad, "quad", mat)->transform().setLocalScale({4, 4, 1});
        world.Frame();
        Color c = render.CaptureFrame()->GetPixel(16, 16);
        EXPECT_TRUE(Near(c, Color(0, 1, 0))) << "window " << round << ": " << Describe(c);
    }
}
