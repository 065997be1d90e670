/*
 * Checks that the static PlayerPrefs calls go to the SettingsStore last passed to Use, and what
 * they do with no store, a destroyed store or a call from another thread. The later tests put
 * unsuitable values straight into a store and read them through the ranged and picture getters.
 * Such a value must read as the default or as missing and, where the tests look, be logged and
 * stay in the store unchanged. The store in use is static state shared by the tests, so the
 * fixture detaches it after each one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/util/Base64.h"
#include "tests/support/PngHeader.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
    testing_support::TempDir folder;
};

TEST_F(PlayerPrefsTest, ForwardsToTheStoreInUse) {
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "ann");
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ann");
    // "name" holds a text, so reading it as an int gives the default that was passed and converts
    // nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("name", 3), 3);
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsDefaultsAndWarnsOnceAboutDroppedWrites) {
    PlayerPrefs::Use(nullptr);
    LogCapture log;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 6), 6);
    EXPECT_EQ(PlayerPrefs::GetString("b", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Three changes were dropped, SetInt, SetString and DeleteAll, but they share one warning.
    EXPECT_EQ(log.count("PlayerPrefs: no settings store in use; changes are dropped"), 1);
}

TEST_F(PlayerPrefsTest, AStoreThatIsDestroyedIsNoLongerUsed) {
    {
        SettingsStore store(folder.path());
        PlayerPrefs::Use(&store);
    }
    // The store went out of scope while in use. Had it not been detached, the read below would go
    // through a dangling pointer.
    EXPECT_EQ(PlayerPrefs::Current(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("x", 2), 2);
}

TEST_F(PlayerPrefsTest, CallsFromAnotherThreadAreRefused) {
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    PlayerPrefs::SetInt("main", 1);
    LogCapture log;
    // Differs from both the stored 1 and the default 9, so a 9 afterwards proves that the read ran
    // and was refused.
    int seen = -1;
    std::thread([&] {
        PlayerPrefs::SetInt("worker", 1);
        seen = PlayerPrefs::GetInt("main", 9);
    }).join();
    EXPECT_EQ(seen, 9);
    EXPECT_FALSE(store.HasKey("worker"));
    EXPECT_EQ(log.count("PlayerPrefs: used off the main thread; the call is ignored"), 1);
}

TEST_F(PlayerPrefsTest, RangedReadsFallBackToTheDefaultAndSayOnce) {
    struct Case {
        const char* name;
        PrefValue stored;
        int min, max, fallback;
        int expected;
    };
    // Both bounds are inclusive, and a value outside gives the fallback, not the nearest bound: 17
    // with a range of 0 to 16 reads as 0, not 16. A stored 2.0f or "5" is not converted to int
    // either, so both read as the fallback 1.
    const std::vector<Case> ints = {
        {"inside", 7, 0, 16, 0, 7},     {"lowest", 0, 0, 16, 3, 0},
        {"highest", 16, 0, 16, 3, 16},  {"one above", 17, 0, 16, 0, 0},
        {"negative", -1, 0, 16, 0, 0},  {"largest int", 2147483647, 0, 16, 0, 0},
        {"a float", 2.0f, 0, 16, 1, 1}, {"a text", std::string("5"), 0, 16, 1, 1},
    };
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    for (const auto& c : ints) {
        SCOPED_TRACE(c.name);
        // Stores the value with the setter of its own type, so that the store really holds an int,
        // a float or a text. The branches must be "if constexpr", because the lambda is compiled
        // once per type and SetInt does not compile with a string.
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>)
                    store.SetInt("car", v);
                else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    store.SetFloat("car", v);
                else
                    store.SetString("car", v);
            },
            c.stored);
        PlayerPrefs::Use(&store);  // a new run: every key may be reported again
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetIntInRange("car", c.min, c.max, c.fallback), c.expected);
        // The second read must give the same result without a second message, which the line count
        // below checks.
        EXPECT_EQ(PlayerPrefs::GetIntInRange("car", c.min, c.max, c.fallback), c.expected);
        // Variants are equal only if type and value both match, so a stored 2.0f counts as bad
        // against the int 1.
        const bool bad = c.stored != PrefValue(c.expected);
        EXPECT_EQ(log.lines().size(), bad ? 1u : 0u);
        if (bad) {
            EXPECT_TRUE(log.containsPart("the saved \"car\""));
        }
        EXPECT_EQ(*store.Value("car"), c.stored) << "the stored value was changed";
    }
    // A missing key gives the default as well.
    EXPECT_EQ(PlayerPrefs::GetIntInRange("missing", 0, 16, 4), 4);
}

TEST_F(PlayerPrefsTest, RangedFloatReadsRefuseWhatIsNotFiniteOrOutside) {
    struct Case {
        const char* name;
        float stored;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The fallback equals the upper bound of 120. That -1 also reads as 120, and not 0, shows that
    // values are replaced and not clamped. NaN needs care in the getter, since every ordering
    // comparison with it is false and a plain "below min or above max" test would let it through.
    const std::vector<Case> cases = {
        {"half a tank", 60, 60},
        {"empty", 0, 0},
        {"full", 120, 120},
        {"overfull", 120.5f, 120},
        {"negative", -1, 120},
        {"infinite", inf, 120},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 120},
    };
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetFloat("fuel", c.stored);
        EXPECT_EQ(PlayerPrefs::GetFloatInRange("fuel", 0, 120, 120), c.expected);
    }
}

using testing_support::PngHeaderBase64;

TEST_F(PlayerPrefsTest, PicturesLargerThanTheCanvasOrNotPicturesReadAsMissing) {
    struct Case {
        const char* name;
        std::string stored;
        bool usable;
        const char* logged;
    };
    // The limit is inclusive: 1024 x 1024 passes and 1024 x 1025 does not. The width 0x80000001
    // would turn negative in a signed 32-bit int and so slip under an upper limit.
    const std::vector<Case> cases = {
        {"canvas size", PngHeaderBase64(1024, 1024), true, ""},
        {"smaller", PngHeaderBase64(2, 2), true, ""},
        {"one row too tall", PngHeaderBase64(1024, 1025), false, "1024 x 1025 picture"},
        {"huge", PngHeaderBase64(16384, 16384), false, "16384 x 16384 picture, larger than"},
        {"width beyond 31 bits", PngHeaderBase64(0x80000001u, 4), false, "larger than"},
        {"empty picture", PngHeaderBase64(0, 0), false, "is not a PNG picture"},
        {"not Base64", "%%%%", false, "is not a PNG picture"},
        {"Base64 of text", Base64::Encode(std::string_view("hello, this is no picture")), false,
         "is not a PNG picture"},
    };
    SettingsStore store(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetString("car3", c.stored);
        // Attached anew for each case, because the cases share the key "car3" and a key is
        // reported only once per attached store.
        PlayerPrefs::Use(&store);
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetPicture("car3", 1024, 1024).has_value(), c.usable);
        if (c.usable)
            EXPECT_TRUE(log.lines().empty());
        else
            EXPECT_TRUE(log.containsPart(c.logged));
        // The refused text stays in the store as it was.
        EXPECT_EQ(store.GetString("car3"), c.stored);
    }
    EXPECT_FALSE(PlayerPrefs::GetPicture("car4", 1024, 1024));
}

}  // namespace
}  // namespace engine
