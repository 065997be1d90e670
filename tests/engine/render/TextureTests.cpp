/*
 * Exercises textures and materials in memory, with no window created by the tests. Pixels are set,
 * encoded to PNG and loaded back, or a JPEG is compressed here with TurboJPEG and loaded. Other
 * cases feed Texture2D broken bytes, out-of-range coordinates and a short pixel array, and check
 * what it refuses, ignores or clamps. RenderTexture::active is shared static state, so the test
 * that sets it also clears it.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// The default tolerance is one step of an 8-bit channel, so rounding alone does not fail a
// comparison.
bool NearTexel(Color a, Color b, float tol = 1.0f / 255) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
}

}  // namespace

TEST(Texture2DTest, PixelsRoundTripThroughPngWithoutAWindow) {
    Texture2D tex(3, 2);
    tex.SetPixel(0, 0, Color(1, 0, 0, 1));
    tex.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    tex.Apply();
    std::vector<std::uint8_t> png = tex.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);

    // Starts at 2 by 2, so the 3 by 2 checked below can only come from the loaded picture.
    Texture2D back(2, 2);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_TRUE(NearTexel(back.GetPixel(0, 0), Color(1, 0, 0, 1)));
    EXPECT_TRUE(NearTexel(back.GetPixel(2, 1), Color(0, 0, 1, 0.5f), 0.01f));
    EXPECT_TRUE(NearTexel(back.GetPixel(1, 0), Color(0, 0, 0, 0)));
}

// Adverts come as JPEG too: top rows first in the file, bottom row first in the texture.
TEST(Texture2DTest, JpegPicturesLoadLikePngOnes) {
    const int w = 16, h = 16;
    std::vector<std::uint8_t> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(y * w + x) * 3];
            p[0] = y < h / 2 ? 220 : 20;  // the top half red, the bottom half blue
            p[1] = 20;
            p[2] = y < h / 2 ? 20 : 220;
        }
    tjhandle compressor = tjInitCompress();
    // A null buffer makes tjCompress2 allocate one, which tjFree must release; the bytes are
    // copied out before that.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(
        tjCompress2(compressor, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0), 0);
    std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(compressor);

    Texture2D tex(2, 2);
    ASSERT_TRUE(tex.LoadImage(bytes));
    EXPECT_EQ(tex.width(), w);
    EXPECT_EQ(tex.height(), h);
    // Texture row 14 is file row 16 - 1 - 14 = 1, in the red half; texture row 1 is file row 14,
    // in the blue. The tolerance of 0.06, about 15 levels of 255, leaves room for JPEG loss.
    EXPECT_TRUE(NearTexel(tex.GetPixel(3, h - 2), Color(220 / 255.f, 20 / 255.f, 20 / 255.f, 1), 0.06f));
    EXPECT_TRUE(NearTexel(tex.GetPixel(3, 1), Color(20 / 255.f, 20 / 255.f, 220 / 255.f, 1), 0.06f));
}

TEST(Texture2DTest, Rgb24DropsAlphaAndEncodesThreeChannels) {
    Texture2D tex(2, 2, TextureFormat::RGB24);
    tex.SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_FLOAT_EQ(tex.GetPixel(1, 1).a, 1.0f);
    std::vector<std::uint8_t> png = tex.EncodeToPNG();
    // IHDR colour type byte: 2 is RGB.
    ASSERT_GT(png.size(), 26u);
    // The 8-byte signature, chunk length and type (4 each), width and height (4 each) and bit
    // depth (1) put the colour type at offset 25.
    EXPECT_EQ(png[25], 2);
}

TEST(Texture2DTest, BadImageDataIsRefusedWithAnErrorAndLeavesTheTexture) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {1, 2, 3},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'},  // cut short
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'},                           // JPEG cut short
    };
    for (const auto& bytes : cases) {
        Texture2D tex(2, 2);
        tex.SetPixel(0, 0, Color(0, 1, 0, 1));
        LogCapture log;
        EXPECT_FALSE(tex.LoadImage(bytes));
        EXPECT_TRUE(log.containsPart("Texture2D.LoadImage"));
        EXPECT_EQ(tex.width(), 2);
        EXPECT_TRUE(NearTexel(tex.GetPixel(0, 0), Color(0, 1, 0, 1)));
    }
}

TEST(Texture2DTest, ReadsOutsideClampAndWritesOutsideAreIgnored) {
    Texture2D tex(2, 2);
    tex.SetPixel(1, 1, Color::white());
    // Were this write clamped like the reads, it would turn texel (1, 1) red and the read at (9,
    // 9) would show it.
    tex.SetPixel(5, 5, Color(1, 0, 0, 1));
    EXPECT_TRUE(NearTexel(tex.GetPixel(9, 9), Color::white()));
    EXPECT_TRUE(NearTexel(tex.GetPixel(-1, -1), Color(0, 0, 0, 0)));
    LogCapture log;
    // Three colours cannot fill the four texels.
    EXPECT_FALSE(tex.SetPixels(std::vector<Color>(3)));
    EXPECT_TRUE(log.containsPart("SetPixels"));
}

TEST(Texture2DTest, ReadPixelsWithoutAContextReadsTheCpuPicture) {
    RenderTexture rt(4, 4);
    rt.FillCpu(Color(0, 0, 1, 1));
    // Points at a local, so it must be cleared before rt goes out of scope.
    RenderTexture::active = &rt;
    Texture2D tex(4, 4, TextureFormat::RGB24);
    tex.ReadPixels({0, 0, 4, 4}, 0, 0);
    RenderTexture::active = nullptr;
    EXPECT_TRUE(NearTexel(tex.GetPixel(3, 3), Color(0, 0, 1, 1)));
}

TEST(MaterialTest, MainTextureIsTheUnderscoreMainTexProperty) {
    auto m = Material::Create();
    auto tex = Texture2D::Create(1, 1);
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->mainTexture(), tex);
    m->SetColor("_Color", Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(m->transparent());
    EXPECT_EQ(m->GetTexture("_Other"), nullptr);
}
