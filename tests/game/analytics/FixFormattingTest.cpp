/*
 * Checks how analytics text is normalised and cut before it is sent. A table of input, kind and
 * expected result feeds one parameterised test, which lets FixFormatting change a copy of the
 * input in place and compares the outcome. Separate tests pin the length limit of each kind and
 * the pass-through of a text that starts with a number. A changed limit must be changed in both
 * the table and the limit test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/analytics/FirebaseAnalyticsManager.h"

namespace {

struct FormatCase {
    std::string input;
    FormatType type;
    std::string expected;
};

// Counts copies, not bytes: fifty "é" are 100 bytes in UTF-8 but 50 characters. Zero or a negative
// count gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class FixFormattingTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FixFormattingTest, NormalisesAsTheServiceExpects) {
    std::string text = GetParam().input;
    FirebaseAnalyticsManager::FixFormatting(text, GetParam().type);
    EXPECT_EQ(text, GetParam().expected);
}

// Each replaced character gives its own underscore, so " (" becomes "__"; a dot survives in values
// but not in names. Length is counted in UTF-16 units: 39 letters and an emoji of two make 41,
// over 40, so the whole emoji goes. Each byte that is not valid UTF-8 becomes one replacement
// character, three for the encoded surrogate.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixFormattingTest,
    ::testing::Values(
        FormatCase{"Level Up (Bonus).Car", FormatType::EventName, "level_up__bonus__car"},
        FormatCase{"Click Play Car 3", FormatType::EventParameterValue, "click_play_car_3"},
        FormatCase{"Version 1.2 (b)", FormatType::EventParameterValue, "version_1.2__b_"},
        FormatCase{"v1.2", FormatType::UserPropertyValue, "v1.2"},
        FormatCase{"v1.2", FormatType::UserPropertyName, "v1_2"},
        FormatCase{"a.b", FormatType::EventParameterName, "a_b"},
        FormatCase{Repeat("a", 41), FormatType::EventName, Repeat("a", 40)},
        FormatCase{Repeat("a", 40), FormatType::UserPropertyValue, Repeat("a", 36)},
        FormatCase{Repeat("X", 25), FormatType::UserPropertyName, Repeat("x", 24)},
        FormatCase{Repeat("v", 10000), FormatType::EventParameterValue, Repeat("v", 100)},
        FormatCase{Repeat("n", 30), static_cast<FormatType>(9), Repeat("n", 24)},
        FormatCase{"", FormatType::EventName, ""},
        FormatCase{"Straße ÄÖÜ", FormatType::EventName, "straße_äöü"},
        FormatCase{"ΑΒΓ Гараж", FormatType::EventParameterValue, "αβγ_гараж"},
        FormatCase{"tab\there\x01", FormatType::EventName, "tab\there\x01"},
        // Cut by characters, never inside one: 39 letters and a two-unit emoji exceed 40.
        FormatCase{Repeat("a", 39) + "\xF0\x9F\x98\x80", FormatType::EventName, Repeat("a", 39)},
        FormatCase{Repeat("é", 50), FormatType::EventName, Repeat("é", 40)},
        FormatCase{"bad\xFF\xC3", FormatType::EventName, "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        FormatCase{"\xED\xA0\x80x", FormatType::EventName,
                   "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"}));

TEST(CharacterLimitTest, EachKindHasItsLimit) {
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(FormatType::EventName), 40);
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(FormatType::EventParameterName), 40);
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(FormatType::EventParameterValue), 100);
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(FormatType::UserPropertyName), 24);
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(FormatType::UserPropertyValue), 36);
    // A kind outside the enumeration gets 24, which agrees with the row above that cuts 30 letters
    // to 24.
    EXPECT_EQ(FirebaseAnalyticsManager::GetCharacterLimit(static_cast<FormatType>(-3)), 24);
}

TEST(EditorWarnNumberUsageTest, ReturnsTheValueUnchanged) {
    EXPECT_EQ(FirebaseAnalyticsManager::EditorWarnNumberUsage("12 Cars"), "12 Cars");
}

}  // namespace
