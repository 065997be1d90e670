/*
 * Checks Base64 in both directions against fixed pairs, over all 256 byte values, and on malformed
 * text, which has to yield no value at all instead of a partial result.
 */
#include <gtest/gtest.h>

#include "engine/util/Base64.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, KnownVectorsEncodeAndDecode) {
    // Lengths 0 to 6 go through the remainders modulo 3, so endings with two, one and no '='
    // occur. The explicit length 3 in the last entry keeps its zero byte, which would otherwise
    // end the string.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain));
    }
}

TEST(Base64Test, AllByteValuesRoundTrip) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, InvalidInputIsRejected) {
    // Covers missing, surplus and misplaced padding, data after padding, white space, the URL-safe
    // characters and non-ASCII bytes.
    for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm9v\n", "Zm 9v",
                            "Zm9-", "Zm9_", "=Zm9", "Zm=v", "\xc3\xa9\xc3\xa9"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Base64::Decode(bad), std::nullopt);
    }
}

}  // namespace
}  // namespace engine
