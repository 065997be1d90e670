// Checksums, names, frame file layout and the handling of broken advert files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "game/promo/ApngConversion.h"
#include "game/promo/ApngFramesCommand.h"
#include "game/promo/FrameFileNames.h"
#include "game/promo/ImageMetaData.h"
#include "game/promo/PngBasicInfo.h"
#include "game/promo/PngChecksums.h"
#include "game/promo/ScanlineFilter.h"
#include "tests/game/promo/ApngTestFiles.h"
#include "tests/game/promo/PngOracle.h"
#include "tests/support/TempDir.h"

namespace promo::test {
namespace {

// Eight bytes, so the first chunk of a file starts at offset 8. A chunk takes 12 bytes besides its
// data, and IHDR holds 13 bytes, so the second chunk starts at 8 + 25 = 33. The corrupted files
// below rely on that offset.
const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Ascii(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The second field is the play count, where 0 means endless looping. The frame count is only what
// the file claims: several cases below announce 1 frame and then supply none.
Bytes AnimationControl(uint32_t frames) {
    return Chunk("acTL", Join({Uint32BE(frames), Uint32BE(0)}));
}

// Unlike IDAT, fdAT puts a 4-byte sequence number before the compressed data. fcTL and fdAT share
// one numbering, so data that follows fcTL number 0 carries number 1.
Bytes FrameDataChunk(uint32_t sequence, const Bytes& zlibStream) {
    return Chunk("fdAT", Join({Uint32BE(sequence), zlibStream}));
}

TestFrame Frame(int x, int y, int w, int h, uint8_t dispose = 0, uint8_t blend = 0) {
    TestFrame f;
    f.x = x, f.y = y, f.width = w, f.height = h, f.dispose = dispose, f.blend = blend;
    return f;
}

// The rows are filtered before compression, so the stream inflates to h * (1 + 4w) bytes: 8 x 6
// gives 6 * 33 = 198. Passing a height other than the frame's yields a valid stream of the wrong
// size, which some tests need.
Bytes RgbaStream(int w, int h, uint32_t seed = 3) {
    return ZlibCompress(FilterRows(PatternPixels(w, h, 4, seed), w, h, 4));
}

// Chunk types of a PNG file in order.
std::vector<std::string> ChunkTypes(const Bytes& file) {
    std::vector<std::string> types;
    size_t p = 8;
    // 12 bytes is the smallest chunk: length, type and CRC with no data. Fewer bytes than that
    // cannot hold another chunk, so the walk ends.
    while (p + 12 <= file.size()) {
        uint32_t length = (file[p] << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        types.emplace_back(file.begin() + p + 4, file.begin() + p + 8);
        p += 12 + length;
    }
    return types;
}

// Returns the data of the first chunk of that type only, so a stream split over several IDAT
// chunks would come back in part. An empty result means either no such chunk or one without data.
Bytes ChunkData(const Bytes& file, const std::string& type) {
    size_t p = 8;
    while (p + 12 <= file.size()) {
        uint32_t length = (file[p] << 24) | (file[p + 1] << 16) | (file[p + 2] << 8) | file[p + 3];
        if (std::string(file.begin() + p + 4, file.begin() + p + 8) == type)
            return Bytes(file.begin() + p + 8, file.begin() + p + 8 + length);
        p += 12 + length;
    }
    return {};
}

// An 8x6 RGBA animation of two frames, the second offset.
Bytes ValidApng() {
    TestImage image;
    image.width = 8;
    image.height = 6;
    // The second frame covers columns 2 to 5 and rows 1 to 4, well inside the canvas. It also
    // clears its region afterwards (dispose 1) and blends over what is below (blend 1), so the
    // valid file does not rest on the defaults alone.
    image.frames = {Frame(0, 0, 8, 6), Frame(2, 1, 4, 4, 1, 1)};
    image.frames[0].pixels = PatternPixels(8, 6, 4, 1);
    image.frames[1].pixels = PatternPixels(4, 4, 4, 2);
    return BuildApng(image);
}

TEST(PngChecksums, MatchPublishedValuesAndZlib) {
    // Worked by hand: the low sum is 1 + 97 + 98 + 99 = 295 = 0x0127, and the high sum is 98 + 196
    // + 295 = 589 = 0x024D. The bytes come high sum first, in the big-endian order a zlib trailer
    // uses.
    EXPECT_EQ(CalculatezlibChecksum(Ascii("abc")),
              (std::array<uint8_t, 4>{0x02, 0x4D, 0x01, 0x27}));
    // A chunk's CRC covers its type and data but not its length. IEND has no data, so these are
    // the four bytes that end a PNG file.
    EXPECT_EQ(CalculateCRC(Ascii("IEND")), (std::array<uint8_t, 4>{0xAE, 0x42, 0x60, 0x82}));
    // Splitting the input between type and data must not change the result, because the CRC runs
    // on across the two parts.
    EXPECT_EQ(CalculateChunkCRC(Ascii("IE"), Ascii("ND")), CalculateCRC(Ascii("IEND")));
    EXPECT_EQ(CrcTable()[1], 0x77073096u);
    EXPECT_EQ(CrcTable()[255], 0x2D02EF8Du);
    // Long runs of 0xFF push Adler's sums furthest before each modulus.
    for (Bytes data : {Bytes(100000, 0xFF), PatternPixels(7919, 13, 1, 5)}) {
        // The start values are zlib's own: 1 for Adler-32 and 0 for CRC-32. With 100,000 bytes of
        // 0xFF the low sum would reach 25,500,001 without the modulus 65521, so a reduction that
        // is missing or comes too late shows here.
        EXPECT_EQ(UpdateAdler32(1, data), adler32(1, data.data(), data.size()));
        EXPECT_EQ(UpdateCrc32(0, data), crc32(0, data.data(), data.size()));
    }
}

TEST(ScanlineFilter, PaethPredictorPicksTheClosestNeighbourWithTiesToLeftThenUp) {
    struct Case {
        uint8_t a, b, c, expected;
    };
    // The predictor estimates a + b - c and takes the neighbour nearest to it. For 10, 20, 5 the
    // estimate is 25, at distances 15, 5 and 20, so b = 20 wins. For 20, 10, 15 it is 15, which is
    // c itself, so c wins although a and b are equally far away.
    for (Case k : {Case{1, 2, 3, 1}, Case{10, 20, 5, 20}, Case{20, 10, 15, 15}, Case{5, 5, 5, 5},
                   Case{255, 0, 255, 0}, Case{0, 255, 255, 0}, Case{100, 200, 150, 150}}) {
        EXPECT_EQ(PaethPredictor(k.a, k.b, k.c), k.expected)
            << int(k.a) << "," << int(k.b) << "," << int(k.c);
    }
}

TEST(PngBasicInfo, CountsFramesAndReadsDelaysWithZeroDenominatorAsHundredths) {
    TestImage image;
    image.width = 4;
    image.height = 4;
    image.frames = {Frame(0, 0, 4, 4), Frame(1, 1, 2, 2)};
    image.frames[0].delayNumerator = 1;
    // APNG reads a zero denominator as 100, so 1/0 means 0.01 seconds and must not end in a
    // division by zero. The other frame, 3/30, gives 0.1 by plain division.
    image.frames[0].delayDenominator = 0;
    image.frames[1].delayNumerator = 3;
    image.frames[1].delayDenominator = 30;
    for (auto& f : image.frames) f.pixels = PatternPixels(f.width, f.height, 4, 1);
    int total = 0;
    std::vector<float> times;
    GetBasicPNGInfo(BuildApng(image), total, times);
    EXPECT_EQ(total, 2);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_FLOAT_EQ(times[0], 0.01f);
    EXPECT_FLOAT_EQ(times[1], 0.1f);
    // A chunk running off the end stops the count instead of reading past it.
    Bytes cut = BuildApng(image);
    // IEND takes the last 12 bytes, so dropping 30 also removes 18 from the chunk before it, whose
    // length then points past the end of the file.
    cut.resize(cut.size() - 30);
    GetBasicPNGInfo(cut, total, times);
    EXPECT_LE(total, 2);
}

TEST(FrameFileNames, DeriveFromTheAdvertNameAndRefuseAnythingButPlainNames) {
    EXPECT_EQ(FrameFileName("IAS_1a_animated.png", 1), "IAS_1a_animated_frame_1.png");
    EXPECT_EQ(FrameFilePattern("IAS_2b_animated.png"), "IAS_2b_animated_frame_*");
    // Pattern characters in the advert's own name match only themselves.
    testing_support::TempDir patternDir;
    engine::DataFolder folder(patternDir.fsPath());
    // The names x1 and xyz are decoys. Read as a pattern, "x*" would also match xyz, "x?" would
    // also match x1, and "x[1]" would match x1 but not the file that really bears that name.
    for (const char* name : {"IAS_x*_frame_1.png", "IAS_xyz_frame_1.png", "IAS_x?_frame_2.png",
                             "IAS_x[1]_frame_1.png", "IAS_x1_frame_1.png"})
        ASSERT_TRUE(folder.WriteText(name, "frame"));
    for (auto [advert, only] : std::vector<std::pair<std::string, std::string>>{
             {"IAS_x*.png", "IAS_x*_frame_1.png"},
             {"IAS_x?.png", "IAS_x?_frame_2.png"},
             {"IAS_x[1].png", "IAS_x[1]_frame_1.png"}}) {
        // Only the star that the pattern itself adds after "_frame_" may act as a wildcard, so
        // each advert must find exactly its own file.
        auto names = folder.List(FrameFilePattern(advert));
        ASSERT_TRUE(names);
        EXPECT_EQ(*names, std::vector<std::string>{only}) << advert;
    }
    // The explicit length 3 keeps the zero byte inside the last string; built from the literal
    // alone, it would end after "a" and be a plain name.
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../x.png", "a/b.png",
                                                           "a\\b.png", std::string("a\0b", 3)})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(IsPlainFileName("IAS_1a_animated.png"));
    // Two dots inside a name are harmless. Only the whole name ".." or a path separator leads out
    // of the folder.
    EXPECT_TRUE(IsPlainFileName("IAS_1a..png"));

    testing_support::TempDir dir;
    ApngConversionResult result =
        ConvertApngToFrameFiles(ValidApng(), "../escape.png", dir.fsPath());
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(std::filesystem::is_empty(dir.fsPath()));
    // Joined to the folder unchecked, the name would put the first frame one level up, so the
    // parent is checked as well as the folder itself.
    EXPECT_FALSE(std::filesystem::exists(dir.fsPath().parent_path() / "escape_frame_1.png"));
}

// One broken file and the error it must cause. The file is a function, so it is built only when
// its case runs, and errorPart needs to be just a piece of the message. Limits left out take their
// defaults.
struct BadInput {
    std::string name;
    std::function<Bytes()> file;
    std::string errorPart;
    ApngLimits limits{};
};

std::vector<BadInput> BadInputs() {
    Bytes rgba86 = RgbaStream(8, 6);
    Bytes header = HeaderChunk(8, 6, 6);
    // Captures by value, as do the builders that copy it, because they are called after BadInputs
    // has returned and its locals are gone.
    auto animation = [=](const Bytes& frameControl, const Bytes& imageData) {
        return Join(
            {kSignature, header, AnimationControl(1), frameControl, imageData, Chunk("IEND", {})});
    };
    Bytes fullFrame = FrameControl(0, Frame(0, 0, 8, 6));
    ApngLimits threeFrames;
    threeFrames.maxFrames = 3;
    ApngLimits smallBudget;
    // One 8 x 6 RGBA frame has 192 bytes of pixels and fits into 300; two have 384 and do not. So
    // the budget has to be summed over the frames rather than tested for each alone.
    smallBudget.maxTotalFrameBytes = 300;
    return {
        {"wrong signature",
         [=] {
             Bytes f = ValidApng();
             f[1] = 'Q';
             return f;
         },
         "Invalid PNG! The loaded image was not a valid PNG/APNG format."},
        {"empty after signature", [=] { return kSignature; }, "IEND"},
        {"chunk length past the end",
         [=] {
             Bytes f = ValidApng();
             // Offset 33 holds the second chunk's length. 0x70 in its second byte makes the length
             // at least 7,340,032: far more than the file has, yet below 2^31, so this case
             // reaches the "past the end" check and not the next one.
             f[33 + 1] = 0x70;
             return f;
         },
         "past the end"},
        {"chunk length above 2^31-1",
         [=] {
             Bytes f = ValidApng();
             // Setting the top bit makes the length at least 2^31, above the largest value PNG
             // allows. It gets its own message, although such a chunk would run past the end too.
             f[33] = 0x80;
             return f;
         },
         "2^31-1"},
        {"IHDR shorter than its fields",
         [=] {
             // IHDR has 13 bytes of fields, so 12 is one short.
             return Join({kSignature, Chunk("IHDR", Bytes(12, 1)), Chunk("IEND", {})});
         },
         "IHDR is shorter"},
        {"fcTL shorter than its fields",
         [=] {
             Bytes fc = FrameControl(0, Frame(0, 0, 8, 6));
             // Skips the length and type of the finished chunk and keeps 25 of its 26 data bytes.
             // Chunk then wraps them anew, so the length field is truthful and only the last field
             // is missing.
             return animation(Chunk("fcTL", Bytes(fc.begin() + 8, fc.begin() + 8 + 25)),
                              Chunk("IDAT", rgba86));
         },
         "fcTL is shorter"},
        {"image data too short for zlib",
         [=] {
             // The 2-byte header and the 4-byte Adler-32 alone need 6 bytes; this stream has 5.
             return animation(fullFrame, Chunk("IDAT", Bytes{0x78, 0x9C, 1, 2, 3}));
         },
         "too short for a zlib stream"},
        {"truncated inside a chunk",
         [=] {
             Bytes f = ValidApng();
             f.resize(f.size() / 2);
             return f;
         },
         "past the end"},
        {"truncated at a chunk boundary",
         [=] {
             // Every chunk here is whole, so no length check can notice the cut; only the absent
             // IEND gives it away.
             return Join(
                 {kSignature, header, AnimationControl(1), fullFrame, Chunk("IDAT", rgba86)});
         },
         "IEND"},
        {"still PNG without fcTL",
         [=] { return BuildStillPng(8, 6, 6, PatternPixels(8, 6, 4, 1)); },
         "Invalid PNG! fcTL information missing before image data chunk!"},
        {"fdAT before any fcTL",
         [=] {
             return Join({kSignature, header, AnimationControl(1), FrameDataChunk(0, rgba86),
                          Chunk("IEND", {})});
         },
         "Invalid PNG! fcTL information missing before image data chunk!"},
        {"frame region outside the image",
         [=] {
             // Columns 5 to 8 are asked for, but the last column of an 8-wide image is 7. The
             // width alone would fit.
             return animation(FrameControl(0, Frame(5, 0, 4, 6)),
                              FrameDataChunk(1, RgbaStream(4, 6)));
         },
         "outside the image"},
        {"frame offset overflowing 32 bits",
         [=] {
             // As an unsigned 32-bit number, -1 is 4,294,967,295. Adding the width 4 in 32 bits
             // would wrap to 3 and seem to fit into 8, so the sum needs a wider type or a check by
             // subtraction.
             return animation(FrameControl(0, Frame(-1, 0, 4, 6)),
                              FrameDataChunk(1, RgbaStream(4, 6)));
         },
         "outside the image"},
        {"width 0",
         [=] {
             return Join({kSignature, HeaderChunk(0, 6, 6), Chunk("IEND", {})});
         },
         "outside 1..8192"},
        {"height above 8192",
         [=] {
             return Join({kSignature, HeaderChunk(4, 8193, 6), Chunk("IEND", {})});
         },
         "outside 1..8192"},
        {"canvas above 64 MiB",
         [=] {
             // Each side is within 8192, but 8192 * 8192 * 4 bytes is 256 MiB, so the area needs a
             // limit besides the one on the sides.
             return Join({kSignature, HeaderChunk(8192, 8192, 6), Chunk("IEND", {})});
         },
         "64 MiB"},
        {"more frames than the limit",
         [=] {
             TestImage image;
             image.width = 2;
             image.height = 2;
             for (int i = 0; i < 4; ++i) {
                 image.frames.push_back(Frame(0, 0, 2, 2));
                 image.frames.back().pixels = Bytes(16, 9);
             }
             return BuildApng(image);
         },
         "More than 3 frames", threeFrames},
        {"frames above the total budget",
         [=] {
             TestImage image;
             image.width = 8;
             image.height = 6;
             for (int i = 0; i < 2; ++i) {
                 image.frames.push_back(Frame(0, 0, 8, 6));
                 image.frames.back().pixels = Bytes(192, 9);
             }
             return BuildApng(image);
         },
         "in all", smallBudget},
        {"stream that does not inflate",
         [=] {
             // The two header bytes are valid and the stream is long enough, so the failure comes
             // from inflating: the low bits of 0xFF name block type 3, which deflate reserves.
             return animation(fullFrame,
                              Chunk("IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
         },
         "does not inflate"},
        {"stream cut short",
         [=] {
             Bytes s = rgba86;
             // Keeps the first 10 bytes and the 4 of the checksum. The stream still has its header
             // and a trailer, but the compressed data between them stops early.
             s.erase(s.begin() + 10, s.end() - 4);
             return animation(fullFrame, Chunk("IDAT", s));
         },
         "cut short"},
        {"stream inflating beyond its rows",
         [=] { return animation(fullFrame, Chunk("IDAT", RgbaStream(8, 7))); },
         "beyond the size of its rows"},
        {"bit depth 16",
         [=] {
             return Join({kSignature, HeaderChunk(8, 6, 6, 16), Chunk("IEND", {})});
         },
         "Bit depth 16"},
        {"interlaced",
         [=] {
             return Join({kSignature, HeaderChunk(8, 6, 6, 8, 1), Chunk("IEND", {})});
         },
         "Interlaced"},
        {"unknown filter type",
         [=] {
             Bytes rows = FilterRows(PatternPixels(8, 6, 4, 1), 8, 6, 4);
             // An 8-pixel RGBA row takes 33 bytes with its filter byte, so this is the filter byte
             // of the third row. PNG defines types 0 to 4 only.
             rows[33 * 2] = 7;
             return animation(fullFrame, Chunk("IDAT", ZlibCompress(rows)));
         },
         "Unknown filter type 7"},
        {"RGB tRNS shorter than its key",
         [=] {
             // The transparent colour of an RGB image is three 16-bit samples, 6 bytes; this chunk
             // has 2.
             return Join(
                 {kSignature, HeaderChunk(8, 6, 2), Chunk("tRNS", Bytes{0, 1}), Chunk("IEND", {})});
         },
         "tRNS is shorter"},
        {"palette of 0 colours",
         [=] {
             return Join({kSignature, HeaderChunk(8, 6, 3), Chunk("PLTE", {}), Chunk("IEND", {})});
         },
         "PLTE"},
        {"chunk before IHDR",
         [=] {
             return Join({kSignature, AnimationControl(1), header, Chunk("IEND", {})});
         },
         "not IHDR"},
        {"animation control and no frame",
         [=] {
             // With an animation announced, an IDAT before any fcTL is a still image outside the
             // animation, so it is no error by itself. The failure shows only at IEND, with a
             // message unlike that of the plain still PNG.
             return Join({kSignature, header, AnimationControl(1), Chunk("IDAT", rgba86),
                          Chunk("IEND", {})});
         },
         "Invalid PNG! The animation has no frame: no fcTL before IEND."},
        {"IEND before the first fcTL",
         [=] {
             // Reading ends at the first IEND, so the frame that follows it must not count.
             return Join({kSignature, header, AnimationControl(1), Chunk("IEND", {}), fullFrame,
                          Chunk("IDAT", rgba86), Chunk("IEND", {})});
         },
         "Invalid PNG! The animation has no frame: no fcTL before IEND."},
        {"palette image without PLTE",
         [=] {
             Bytes indices = ZlibCompress(FilterRows(PatternPixels(8, 6, 1, 1, 2), 8, 6, 1));
             return Join({kSignature, HeaderChunk(8, 6, 3), AnimationControl(1), fullFrame,
                          Chunk("IDAT", indices), Chunk("IEND", {})});
         },
         "Invalid PNG! A palette image without a PLTE chunk."},
        {"a small file that would write a huge animation",
         [=] {
             // 8192 x 2047 RGBA and 1,024 frames of 1 x 1: each frame file is the whole canvas.
             std::vector<Bytes> parts = {kSignature, HeaderChunk(8192, 2047, 6),
                                         AnimationControl(1024)};
             // The canvas takes 67,076,096 bytes, just under 64 MiB, and the 1 x 1 frames are
             // tiny, so neither of those limits applies. Only the output adds up: four whole
             // canvases still fit into 64 Mi pixels, counted at 16,769,024 each only up to the
             // fourth, and the fifth does not. The offset i % 64 keeps the frames inside the
             // image.
             for (int i = 0; i < 1024; ++i)
                 parts.push_back(FrameControl(static_cast<uint32_t>(i), Frame(i % 64, 0, 1, 1)));
             parts.push_back(Chunk("IEND", {}));
             Bytes file;
             for (const Bytes& part : parts) file.insert(file.end(), part.begin(), part.end());
             return file;
         },
         "more than 64 Mi pixels in all"},
        {"second IHDR",
         [=] {
             return Join({kSignature, header, HeaderChunk(64, 64, 6), Chunk("IEND", {})});
         },
         "More than one IHDR"},
    };
}

TEST(ApngConversion, BadFilesEndWithAnErrorAndLeaveNoFrameFiles) {
    for (const auto& bad : BadInputs()) {
        // A new folder for each case, so a file found in it can only come from that case.
        testing_support::TempDir dir;
        ApngConversionResult result =
            ConvertApngToFrameFiles(bad.file(), "IAS_bad.png", dir.fsPath(), bad.limits);
        EXPECT_FALSE(result.ok()) << bad.name;
        EXPECT_NE(result.error.find(bad.errorPart), std::string::npos)
            << bad.name << ": " << result.error;
        // This must hold even where the first frame was good, as in the budget case: no partial
        // set of frames may stay behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir.fsPath())) << bad.name;
    }
}

// A frame whose data ends early (but as a complete stream) draws the rows it has.
TEST(ApngConversion, ShortFrameDataDrawsOnlyItsWholeRows) {
    testing_support::TempDir dir;
    Bytes file = Join({kSignature, HeaderChunk(8, 6, 6), AnimationControl(1),
                       FrameControl(0, Frame(0, 0, 8, 6)), Chunk("IDAT", RgbaStream(8, 4)),
                       Chunk("IEND", {})});
    ApngConversionResult result = ConvertApngToFrameFiles(file, "IAS_short.png", dir.fsPath());
    ASSERT_TRUE(result.ok()) << result.error;
    auto image = DecodeRgba(result.frameFiles[0]);
    ASSERT_TRUE(image);
    // The stream has rows 0 to 3 only. This index is the alpha of the last pixel, column 7 of row
    // 5, which nothing drew, so it stays transparent.
    EXPECT_EQ(image->pixels[(5 * 8 + 7) * 4 + 3], 0);
}

TEST(PngFrameFile, WritesTrnsOnlyWhereTheColourTypeAllowsIt) {
    struct Case {
        uint8_t colorType;
        Bytes trns;
        bool expectTrns;
    };
    // Types 4 and 6 carry their own alpha, so PNG forbids tRNS there and the one in the source
    // must be dropped. Type 2 takes three 16-bit samples, type 0 takes one, and type 3 an alpha
    // byte for each palette entry. An empty tRNS stands for none.
    std::vector<Case> cases = {
        {6, {0, 0}, false}, {4, {0, 0}, false},  {2, {0, 1, 0, 2, 0, 3}, true},
        {0, {0, 7}, true},  {3, {0, 128}, true}, {2, {}, false}};
    for (const auto& c : cases) {
        TestImage image;
        image.width = 4;
        image.height = 3;
        image.colorType = c.colorType;
        if (c.colorType == 3) image.palette = {0, 0, 0, 255, 255, 255};
        image.hasTrns = !c.trns.empty();
        image.trns = c.trns;
        image.frames = {Frame(0, 0, 4, 3)};
        image.frames[0].pixels = PatternPixels(4, 3, promo::BytesPerPixel(c.colorType), 4, 2);
        testing_support::TempDir dir;
        ApngConversionResult result =
            ConvertApngToFrameFiles(BuildApng(image), "IAS_t.png", dir.fsPath());
        ASSERT_TRUE(result.ok()) << result.error;
        Bytes frame = ReadFile(result.frameFiles[0]);
        // The order matters, as PNG wants PLTE before tRNS and both before IDAT. The exact list
        // also shows that no animation chunk reaches a frame file.
        std::vector<std::string> expected = {"IHDR"};
        if (c.colorType == 3) expected.push_back("PLTE");
        if (c.expectTrns) expected.push_back("tRNS");
        expected.insert(expected.end(), {"IDAT", "IEND"});
        EXPECT_EQ(ChunkTypes(frame), expected) << "colour type " << int(c.colorType);
        EXPECT_TRUE(DecodeRgba(result.frameFiles[0])) << "colour type " << int(c.colorType);
    }
}

// The source declares a 512-byte window; the frame file's stream comes from our compressor,
// which reaches back further, so its header must say so for zlib to accept it.
TEST(PngFrameFile, ZlibHeaderDescribesTheStreamWritten) {
    // A row takes 1 + 200 * 4 = 801 bytes, so a match with the row above lies further back than a
    // 512-byte window reaches.
    const int width = 200, height = 8;
    Bytes row = PatternPixels(width, 1, 4, 11);
    Bytes pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
    Bytes raw = FilterRows(pixels, width, height, 4);
    // Filter type 0 means the row's bytes stand as they are. The last check compares the written
    // rows with these byte for byte, filter bytes included.
    for (size_t y = 0; y < size_t(height); ++y) raw[y * (1 + width * 4)] = 0;
    z_stream z{};
    // The first 9 is the compression level; the second is the window size as a power of two, 2^9 =
    // 512.
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 9, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes small(compressBound(raw.size()) + 64);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = small.data();
    z.avail_out = static_cast<uInt>(small.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    small.resize(z.total_out);
    deflateEnd(&z);
    // The upper four bits of the first header byte hold the window's power of two less 8, so 9 is
    // stored as 1.
    ASSERT_EQ(small[0] >> 4, 1) << "the source stream should declare a 512-byte window";

    Bytes file = Join({kSignature, HeaderChunk(width, height, 6), AnimationControl(1),
                       FrameControl(0, Frame(0, 0, width, height)), Chunk("IDAT", small),
                       Chunk("IEND", {})});
    testing_support::TempDir dir;
    ApngConversionResult result = ConvertApngToFrameFiles(file, "IAS_w.png", dir.fsPath());
    ASSERT_TRUE(result.ok()) << result.error;
    Bytes idat = ChunkData(ReadFile(result.frameFiles[0]), "IDAT");
    ASSERT_GE(idat.size(), 6u);
    // A zlib header is valid only if its two bytes, read as one big-endian number, are divisible
    // by 31. Changing the window bits therefore means recomputing the check bits as well.
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
    // Goes in as the room in the buffer and comes back as the number of bytes inflated.
    uLongf size = raw.size();
    Bytes out(size);
    // uncompress checks the header, the window it declares and the Adler-32.
    ASSERT_EQ(uncompress(out.data(), &size, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(out, raw);
}

// A translucent palette pixel drawn "over" blends with what is below it, as viewers show
// it; the blend is no palette colour, so that frame file is RGBA, while the first keeps
// the palette.
TEST(ApngConversion, PaletteFrameBlendedOverBlendsAndBecomesRgba) {
    TestImage image;
    image.width = 4;
    image.height = 2;
    image.colorType = 3;
    image.palette = {10, 20, 30, 200, 100, 50, 0, 0, 0};
    image.hasTrns = true;
    // One alpha for each palette colour: the first is opaque, the second about half transparent,
    // the third invisible.
    image.trns = {255, 128, 0};
    image.frames = {Frame(0, 0, 4, 2), Frame(1, 0, 3, 2, 0, 1)};
    image.frames[0].pixels = Bytes(8, 0);
    // The frame starts at column 1, so its first row puts colours 1, 2, 1 on columns 1 to 3 and
    // its second row puts 2, 1, 2 there.
    image.frames[1].pixels = {1, 2, 1, 2, 1, 2};
    testing_support::TempDir dir;
    ApngConversionResult result =
        ConvertApngToFrameFiles(BuildApng(image), "IAS_p.png", dir.fsPath());
    ASSERT_TRUE(result.ok()) << result.error;
    auto second = DecodeRgba(result.frameFiles[1]);
    ASSERT_TRUE(second);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = second->pixels.data() + (y * 4 + x) * 4;
        return std::vector<int>(p, p + 4);
    };
    // For red, (200 * 128 + 10 * 127) / 255 = 105.4, which gives 105; green and blue come to 60
    // and 40 in the same way. The result is opaque because the pixel below is.
    const std::vector<int> blended = {105, 60, 40, 255};  // (200,100,50) at 128 over (10,20,30)
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(pixel(1, 0), blended);
    // Colour 2 has alpha 0, so the first frame shows through unchanged. Column 0 keeps it for
    // another reason: it lies outside the second frame.
    EXPECT_EQ(pixel(2, 0), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(pixel(3, 0), blended);
    EXPECT_EQ(pixel(2, 1), blended);
    EXPECT_EQ(pixel(3, 1), (std::vector<int>{10, 20, 30, 255}));
    // Offset 25 is the colour type: 8 bytes of signature, 8 of length and type, 8 of width and
    // height, and 1 of bit depth come before it.
    EXPECT_EQ(ReadFile(result.frameFiles[0])[25], 3);
    EXPECT_EQ(ReadFile(result.frameFiles[1])[25], 6);
}

TEST(ApngFramesCommand, WritesEveryFramePrintsTheCountAndFailsOnABadFile) {
    testing_support::TempDir dir;
    auto in = dir.fsPath() / "IAS_1a_animated.png";
    WriteFile(in, ValidApng());
    // The test does not create this folder, so the command has to.
    auto out = dir.fsPath() / "frames";
    ::testing::internal::CaptureStdout();
    int code = RunApngFramesCommand(in.string(), out.string());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "apng-frames: 2 frames\n");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(DecodeRgba(out / "IAS_1a_animated_frame_1.png"));
    EXPECT_TRUE(DecodeRgba(out / "IAS_1a_animated_frame_2.png"));

    auto still = dir.fsPath() / "still.png";
    WriteFile(still, BuildStillPng(2, 2, 6, Bytes(16, 1)));
    // The error is expected in the log while standard output stays empty, so the count line
    // appears only after success.
    engine::LogCapture log;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunApngFramesCommand(still.string(), out.string()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log.contains("Invalid PNG! fcTL information missing before image data chunk!"));
    EXPECT_EQ(RunApngFramesCommand((dir.fsPath() / "missing.png").string(), out.string()), 1);

    // Nothing to show is a failure too, not "0 frames".
    auto empty = dir.fsPath() / "empty.png";
    // One frame is announced but no fcTL follows, so the count has to come from the frames found
    // and not from the announcement.
    WriteFile(empty,
              Join({kSignature, HeaderChunk(2, 2, 6), AnimationControl(1), Chunk("IEND", {})}));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunApngFramesCommand(empty.string(), out.string()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace promo::test
