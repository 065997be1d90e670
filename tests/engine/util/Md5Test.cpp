/*
 * Compares Md5 results with known values as lower-case hex, upper-case hex and raw bytes, and
 * checks that text and byte vectors hash alike.
 */
#include <gtest/gtest.h>

#include "engine/util/Md5.h"

namespace engine {
namespace {

TEST(Md5Test, KnownVectors) {
    // The 80-character entry is the one that exceeds MD5's 64-byte block, so it tests carrying
    // state from block to block.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Md5::Hex(text), hex);
        EXPECT_EQ(Md5::Hex(std::vector<std::uint8_t>(text.begin(), text.end())), hex);
    }
}

TEST(Md5Test, UpperCaseHexAndRawDigestAgree) {
    EXPECT_EQ(Md5::HexUpper("abc"), "900150983CD24FB0D6963F7D28E17F72");
    Md5::Digest digest = Md5::Of("abc");
    // The first and last hex pairs are 90 and 72, so the digest's bytes stand in printing order.
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
}

}  // namespace
}  // namespace engine
