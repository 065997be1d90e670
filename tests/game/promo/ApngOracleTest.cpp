// Every frame file must decode to what apngdis, an APNG viewer's reference, extracts.
#include <gtest/gtest.h>

#include <functional>

#include "game/promo/ApngConversion.h"
#include "game/promo/ImageMetaData.h"
#include "tests/game/promo/ApngTestFiles.h"
#include "tests/game/promo/PngOracle.h"
#include "tests/support/TempDir.h"

namespace promo::test {
namespace {

// Frame regions and operations that walk every dispose/blend pair, offsets on all sides.
struct Region {
    int x, y, w, h;
    uint8_t dispose, blend;
};

const std::vector<Region> kMixedRegions = {
    {0, 0, 12, 10, 0, 0}, {2, 3, 5, 4, 1, 1},  {1, 1, 6, 6, 2, 1},
    {0, 5, 8, 5, 2, 0},   {3, 0, 4, 10, 0, 1}, {0, 0, 12, 10, 1, 1},
    {4, 4, 3, 3, 0, 0},   {9, 7, 3, 3, 1, 1},  {5, 2, 7, 8, 0, 1}};

// Leading dispose-previous run: every frame after it starts from a cleared canvas.
const std::vector<Region> kPreviousRun = {
    {0, 0, 12, 10, 2, 0}, {1, 1, 8, 8, 2, 1}, {3, 2, 6, 6, 2, 0}, {2, 2, 5, 5, 0, 1},
    {0, 0, 6, 6, 2, 1},   {4, 4, 8, 6, 2, 1}, {1, 3, 9, 4, 1, 0}, {0, 0, 12, 10, 0, 1}};

// Maps pattern bytes to values a case wants (key hits, allowed palette entries).
using PixelMap = std::function<uint8_t(uint8_t value, bool blendOver)>;

TestImage MakeImage(uint8_t colorType, const std::vector<Region>& regions, const PixelMap& map) {
    TestImage image;
    image.width = 12;
    image.height = 10;
    image.colorType = colorType;
    int bpp = promo::BytesPerPixel(colorType);
    uint32_t seed = 1;
    for (const Region& r : regions) {
        TestFrame f;
        f.x = r.x, f.y = r.y, f.width = r.w, f.height = r.h;
        f.dispose = r.dispose;
        f.blend = r.blend;
        f.delayNumerator = static_cast<uint16_t>(seed);
        f.delayDenominator = 20;
        f.pixels = PatternPixels(r.w, r.h, bpp, seed++);
        for (auto& b : f.pixels) b = map(b, r.blend == 1);
        image.frames.push_back(std::move(f));
    }
    return image;
}

uint8_t AnyValue(uint8_t v, bool) {
    return v;
}
// Zero (the key) or one of two bright values.
uint8_t KeyedValue(uint8_t v, bool) {
    return v % 3 == 0 ? 0 : (v % 3 == 1 ? 120 : 240);
}

Bytes Palette16() {
    Bytes p;
    for (int i = 0; i < 16; ++i)
        p.insert(p.end(), {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 7 + 30)});
    return p;
}

// Palette entries 1-3 carry partial alpha; frames blended over avoid them (see the
// palette-over test for why).
uint8_t PaletteIndex(uint8_t v, bool blendOver) {
    uint8_t index = v % 16;
    if (blendOver && index >= 1 && index <= 3) index = static_cast<uint8_t>(index + 4);
    return index;
}

// Any of the 16 entries, translucent ones included.
uint8_t AnyPaletteIndex(uint8_t v, bool) {
    return v % 16;
}

struct OracleCase {
    std::string name;
    std::function<TestImage()> make;
    // apngdis also extracts a default image that is not part of the animation.
    int referenceFramesToSkip = 0;
};

std::vector<OracleCase> ChunkBuiltCases() {
    return {
        {"rgba_mixed", [] { return MakeImage(6, kMixedRegions, AnyValue); }},
        {"rgba_previous_run", [] { return MakeImage(6, kPreviousRun, AnyValue); }},
        {"grey_alpha_mixed", [] { return MakeImage(4, kMixedRegions, AnyValue); }},
        {"grey_alpha_previous_run", [] { return MakeImage(4, kPreviousRun, AnyValue); }},
        {"rgb_keyed",
         [] {
             TestImage image = MakeImage(2, kMixedRegions, KeyedValue);
             image.hasTrns = true;
             image.trns = {0, 0, 0, 0, 0, 0};
             return image;
         }},
        {"grey_keyed",
         [] {
             TestImage image = MakeImage(0, kPreviousRun, KeyedValue);
             image.hasTrns = true;
             image.trns = {0, 0};
             return image;
         }},
        {"grey_opaque_no_clear",
         [] {
             std::vector<Region> regions = {
                 {0, 0, 12, 10, 0, 0}, {3, 2, 5, 5, 0, 1}, {6, 4, 6, 6, 0, 0}};
             return MakeImage(0, regions, AnyValue);
         }},
        {"palette_full_trns",
         [] {
             TestImage image = MakeImage(3, kMixedRegions, PaletteIndex);
             image.palette = Palette16();
             image.hasTrns = true;
             image.trns = {0, 64, 128, 192};
             image.trns.resize(16, 255);
             return image;
         }},
        {"palette_short_trns",
         [] {
             TestImage image = MakeImage(3, kPreviousRun, PaletteIndex);
             image.palette = Palette16();
             image.hasTrns = true;
             image.trns = {0, 100};
             return image;
         }},
        // Without a tRNS, what dispose clears has no colour of its own: viewers show it
        // transparent, and so must the frame files.
        {"grey_no_trns_dispose_background",
         [] {
             std::vector<Region> regions = {
                 {0, 0, 12, 10, 1, 0}, {3, 2, 5, 5, 1, 1}, {6, 4, 6, 6, 0, 0}};
             return MakeImage(0, regions, AnyValue);
         }},
        {"grey_no_trns_dispose_previous", [] { return MakeImage(0, kPreviousRun, AnyValue); }},
        {"rgb_no_trns_dispose_background", [] { return MakeImage(2, kMixedRegions, AnyValue); }},
        {"rgb_no_trns_dispose_previous", [] { return MakeImage(2, kPreviousRun, AnyValue); }},
        {"palette_no_trns_dispose_background",
         [] {
             TestImage image = MakeImage(3, kMixedRegions, PaletteIndex);
             image.palette = Palette16();
             return image;
         }},
        {"palette_partial_alpha_blended_over",
         [] {
             std::vector<Region> regions = {{0, 0, 12, 10, 0, 0},
                                            {2, 1, 8, 8, 0, 1},
                                            {1, 3, 9, 5, 1, 1},
                                            {0, 0, 12, 10, 0, 1}};
             TestImage image = MakeImage(3, regions, AnyPaletteIndex);
             image.palette = Palette16();
             image.hasTrns = true;
             image.trns = {0, 64, 128, 192, 250};
             return image;
         }},
        {"rgba_default_image_skipped",
         [] {
             // apngdis draws the first frame onto the default image, viewers onto transparent
             // black; a first frame covering the canvas looks the same either way.
             std::vector<Region> regions = {
                 {0, 0, 12, 10, 1, 0}, {2, 2, 6, 6, 0, 1}, {5, 5, 4, 4, 2, 1}};
             TestImage image = MakeImage(6, regions, AnyValue);
             image.hasDefaultImage = true;
             image.defaultPixels = PatternPixels(12, 10, 4, 99);
             return image;
         },
         1},
    };
}

class ApngOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveTool("apngdis"))
            GTEST_SKIP() << "apngdis is not installed (scripts/deps installs it)";
    }

    void ExpectMatchesApngdis(const std::filesystem::path& apng, const std::string& label,
                              int referenceFramesToSkip = 0) {
        auto reference = ApngdisFrames(apng, dir_.fsPath() / ("apngdis_" + label));
        ASSERT_TRUE(reference) << label << ": apngdis failed";
        ASSERT_GE(reference->size(), size_t(referenceFramesToSkip));
        reference->erase(reference->begin(), reference->begin() + referenceFramesToSkip);
        auto outDir = dir_.fsPath() / ("ours_" + label);
        std::filesystem::create_directories(outDir);
        ApngConversionResult result =
            ConvertApngToFrameFiles(ReadFile(apng), "IAS_" + label + ".png", outDir);
        ASSERT_TRUE(result.ok()) << label << ": " << result.error;
        ASSERT_EQ(result.frameFiles.size(), reference->size()) << label;
        for (size_t i = 0; i < reference->size(); ++i) {
            auto ours = DecodeRgba(result.frameFiles[i]);
            ASSERT_TRUE(ours) << label << " frame " << i + 1 << " does not decode";
            EXPECT_EQ(CompareRgba(*ours, (*reference)[i]), "") << label << " frame " << i + 1;
        }
    }

    void ExpectMatchesStills(const std::filesystem::path& apng,
                             const std::vector<std::filesystem::path>& stills,
                             const std::string& label) {
        auto outDir = dir_.fsPath() / ("stills_" + label);
        std::filesystem::create_directories(outDir);
        ApngConversionResult result =
            ConvertApngToFrameFiles(ReadFile(apng), "IAS_" + label + ".png", outDir);
        ASSERT_TRUE(result.ok()) << label << ": " << result.error;
        ASSERT_EQ(result.frameFiles.size(), stills.size()) << label;
        for (size_t i = 0; i < stills.size(); ++i) {
            auto ours = DecodeRgba(result.frameFiles[i]);
            auto still = DecodeRgba(stills[i]);
            ASSERT_TRUE(ours && still) << label << " frame " << i + 1;
            EXPECT_EQ(CompareRgba(*ours, *still), "") << label << " still " << i + 1;
        }
    }

    testing_support::TempDir dir_;
};

TEST_F(ApngOracleTest, ChunkBuiltFilesMatchApngdisFrameByFrame) {
    for (const auto& c : ChunkBuiltCases()) {
        auto path = dir_.fsPath() / (c.name + ".png");
        WriteFile(path, BuildApng(c.make()));
        ExpectMatchesApngdis(path, c.name, c.referenceFramesToSkip);
    }
}

// apngasm picks its own sub-frame regions and operations; with -kc it keeps the colour type.
// Its input stills are the images the animation is meant to show, so they are checked too.
struct AssembledCase {
    std::string name;
    uint8_t colorType;
    int valueModulo;
    std::string options;
    bool compareWithApngdis;
};

std::vector<std::filesystem::path> WriteMovingSquareStills(const std::filesystem::path& dir,
                                                           const AssembledCase& c) {
    std::vector<std::filesystem::path> stills;
    int bpp = promo::BytesPerPixel(c.colorType);
    Bytes base = PatternPixels(16, 12, bpp, 7, c.valueModulo);
    if (c.valueModulo == 2)
        for (auto& b : base) b = b ? 255 : 0;
    for (int i = 0; i < 5; ++i) {
        // A moving square over a steady background gives apngasm sub-frames to find.
        Bytes pixels = base;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (int ch = 0; ch < bpp; ++ch)
                    pixels[((y + 2 + i) * 16 + x + 3 * i) * bpp + ch] =
                        static_cast<uint8_t>(ch == 3 ? 128 + 20 * i : 255 * (ch % 2));
        auto still = dir / (c.name + "_src" + std::to_string(i) + ".png");
        WriteFile(still, BuildStillPng(16, 12, c.colorType, pixels));
        stills.push_back(still);
    }
    return stills;
}

TEST_F(ApngOracleTest, ApngasmFilesMatchApngdisAndTheirSourceStills) {
    if (!HaveTool("apngasm")) GTEST_SKIP() << "apngasm is not installed";
    std::vector<AssembledCase> cases = {{"asm_rgba", 6, 256, "-kc -z0", true},
                                        {"asm_few_colours", 2, 2, "-z0", true},
                                        {"asm_grey_keep_type", 0, 256, "-kc -z0", true}};
    for (const auto& c : cases) {
        auto stills = WriteMovingSquareStills(dir_.fsPath(), c);
        auto apng = dir_.fsPath() / (c.name + ".png");
        ASSERT_TRUE(RunApngasm(apng, stills, c.options)) << c.name;
        if (c.compareWithApngdis) ExpectMatchesApngdis(apng, c.name);
        ExpectMatchesStills(apng, stills, c.name);
    }
}

// Left to choose its colour type, apngasm turns translucent RGBA stills into a palette with
// partial-alpha entries and blends frames over; the frames show what apngdis composes.
TEST_F(ApngOracleTest, PaletteFramesBlendedOverComposeAsAViewerShowsThem) {
    if (!HaveTool("apngasm")) GTEST_SKIP() << "apngasm is not installed";
    AssembledCase c{"asm_rgba_to_palette", 6, 256, "-z0", false};
    auto stills = WriteMovingSquareStills(dir_.fsPath(), c);
    auto apng = dir_.fsPath() / (c.name + ".png");
    ASSERT_TRUE(RunApngasm(apng, stills, c.options));
    Bytes file = ReadFile(apng);
    ASSERT_GT(file.size(), 25u);
    ASSERT_EQ(file[25], 3) << "apngasm no longer picks a palette here; the case needs new stills";
    ExpectMatchesApngdis(apng, c.name);
}

}  // namespace
}  // namespace promo::test
