/*
 * Checks that Decompress undoes Compress, that it reads a fixed headerless stream, and that broken
 * input gives nullopt together with a logged error.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/util/Deflate.h"

namespace engine {
namespace {

TEST(DeflateTest, RoundTripsSmallAndMultiChunkData) {
    std::vector<std::vector<std::uint8_t>> inputs = {{}, {'a'}};
    std::vector<std::uint8_t> large;
    // The cast keeps the low 8 bits. The largest product, 199999 * 7919, is about 1.58 billion and
    // still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i) large.push_back(static_cast<std::uint8_t>((i * 7919) >> 3));
    inputs.push_back(large);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        EXPECT_EQ(Deflate::Decompress(Deflate::Compress(input)), input);
    }
}

TEST(DeflateTest, ReadsAKnownRawStream) {
    // "hello" as one fixed-Huffman block, with no zlib header.
    const std::vector<std::uint8_t> stream = {0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00};
    EXPECT_EQ(Deflate::Decompress(stream), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
}

TEST(DeflateTest, DamagedOrTruncatedStreamsFailWithALoggedError) {
    auto whole = Deflate::Compress(std::vector<std::uint8_t>(5000, 'z'));
    // Empty input is an error although empty data round-trips above: the compressed form of
    // nothing is itself not empty.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0xff, 0xff, 0xff, 0xff},
        {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)},
        {},
    };
    for (const auto& input : bad) {
        // A new capture for each input, so an earlier message cannot satisfy the check.
        LogCapture log;
        EXPECT_EQ(Deflate::Decompress(input), std::nullopt);
        EXPECT_TRUE(log.containsPart("Deflate: cannot decompress"));
    }
}

}  // namespace
}  // namespace engine
