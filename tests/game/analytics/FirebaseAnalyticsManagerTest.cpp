/*
 * Checks what the static analytics calls leave in the event store: names and values after
 * normalising, refused input, user properties, crash reports, the collection switch and the
 * low-memory report. Each test first calls Start, which brings a manager to its ready state, so
 * that calls are sent and not queued. Most then compare the rows after app_open, which Sent
 * returns in the order they were stored. Properties, ids and crash reports are rows of other kinds
 * and are picked out with RowsOfKind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputAdapter.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "tests/game/analytics/AnalyticsFixture.h"

using testing_support::EventRow;
using testing_support::RowsOfKind;

namespace {

// The services are ready before each test sends anything.
class FirebaseAnalyticsManagerTest : public AnalyticsFixture {
protected:
    // Exactly one event must exist at this point, because Sent drops the first row without looking
    // at its name.
    void Start(bool debugMode = false) {
        manager = CreateManager(debugMode);
        Settle();
        ASSERT_TRUE(FirebaseManager::IsInitialised());
        ASSERT_EQ(Events().size(), 1u);  // app_open
    }
    // The events after app_open.
    std::vector<EventRow> Sent() {
        // Erasing the first element needs a list that is not empty, so call this only after Start.
        auto events = Events();
        events.erase(events.begin());
        return events;
    }
    FirebaseManager* manager = nullptr;
};

// Names and texts become lower case with underscores for spaces, so "Click Play Easy" is stored as
// click_play_easy. A lone text goes under "type" and a lone number under "value", while a call
// that names its parameter uses that name, as "Total Coins" gives total_coins.
TEST_F(FirebaseAnalyticsManagerTest, EachFormSendsItsParameter) {
    Start();
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::MISSION_START);
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::BUTTON_CLICK, "Click Play Easy");
    FirebaseAnalyticsManager::LogEvent("admob_ttl", "init_full", 2.5);
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::LEVEL_UP, 7);
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::ITEM_COLLECTED, 0.5f);
    // 2 to the power of 40 is 1099511627776, which does not fit in 32 bits, so a narrowing on the
    // way would show in the stored number.
    FirebaseAnalyticsManager::LogEvent("coins", "Total Coins", std::int64_t{1} << 40);
    FirebaseAnalyticsManager::LogCustomEvent("Custom Text", "Some Value");
    FirebaseAnalyticsManager::LogCustomEvent("Custom Int", 3);
    FirebaseAnalyticsManager::LogCustomEvent("Custom Metric", "Laps", 4);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[0].name, "mission_start");
    EXPECT_EQ(sent[0].parameters, "{}");
    EXPECT_EQ(sent[1].parameters, R"({"type":"click_play_easy"})");
    EXPECT_EQ(sent[2].parameters, R"({"init_full":2.5})");
    EXPECT_EQ(sent[3].parameters, R"({"value":7})");
    EXPECT_EQ(sent[4].parameters, R"({"value":0.5})");
    EXPECT_EQ(sent[5].name, "coins");
    EXPECT_EQ(sent[5].parameters, R"({"total_coins":1099511627776})");
    EXPECT_EQ(sent[6].name, "custom_text");
    EXPECT_EQ(sent[6].parameters, R"({"type":"some_value"})");
    EXPECT_EQ(sent[7].parameters, R"({"value":3})");
    EXPECT_EQ(sent[8].parameters, R"({"laps":4})");
}

// Each call has one empty text, be it the name, the parameter name or the value, and that is
// enough to drop the whole call.
TEST_F(FirebaseAnalyticsManagerTest, EmptyTextsSendNothing) {
    Start();
    FirebaseAnalyticsManager::LogEvent("");
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::BUTTON_CLICK, "");
    FirebaseAnalyticsManager::LogEvent("event", "", "value");
    FirebaseAnalyticsManager::LogScreen("");
    FirebaseAnalyticsManager::SetUserProperty("", "x");
    FirebaseAnalyticsManager::SetUserProperty("name", "");
    FirebaseAnalyticsManager::LogError("");
    // The calls write three kinds of row, so each kind is checked.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(RowsOfKind(Rows(), "user_property").empty());
    EXPECT_TRUE(RowsOfKind(Rows(), "crash_log").empty());
}

// "Session Start" is refused despite its capitals and space, so the check has to work on the
// normalised name.
TEST_F(FirebaseAnalyticsManagerTest, ReservedNamesAreRefusedOnlyInDebugMode) {
    Start(true);
    engine::LogCapture log;
    FirebaseAnalyticsManager::LogEvent("first_open");
    FirebaseAnalyticsManager::LogEvent("Session Start");
    EXPECT_TRUE(
        log.contains("first_open is reserved for internal use and cannot be used as an "
                     "event name!"));
    EXPECT_TRUE(Sent().empty());
    // The same manager is switched over, which shows that the flag is read at each call and not
    // just at the start.
    manager->debugMode = false;
    FirebaseAnalyticsManager::LogEvent("first_open");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "first_open");
}

// Each text serves as event name, parameter name and value at once. None may be dropped, so four
// events and four properties are expected.
TEST_F(FirebaseAnalyticsManagerTest, AnyTextIsSentNormalisedAndValid) {
    Start();
    std::string huge(10000, 'Z');
    std::string control = "a\x01\x02\n\r\x7f";
    // 0xC3 opens a two-byte sequence that 0x28 cannot continue, and 0xFF and 0xFE never occur in
    // UTF-8; the last two bytes form a valid letter.
    std::string broken = "\xC3\x28\xFF\xFE caf\xC3\xA9";
    for (const std::string& text : {huge, control, broken, std::string("日本語 テキスト")}) {
        FirebaseAnalyticsManager::LogEvent(text, text, text);
        FirebaseAnalyticsManager::SetUserProperty(text, text);
    }
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    // The limits differ: of 10000 letters, an event name keeps 40 and a text value keeps 100.
    EXPECT_EQ(sent[0].name, std::string(40, 'z'));
    auto parameters = nlohmann::json::parse(sent[0].parameters);
    EXPECT_EQ(parameters.begin().value().get<std::string>(), std::string(100, 'z'));
    // The parser throws on invalid UTF-8, so parsing each row also proves that the broken bytes
    // were replaced or removed.
    for (const auto& row : sent) EXPECT_FALSE(nlohmann::json::parse(row.parameters).empty());
    // Letters outside ASCII survive, and just the space between the words changes.
    EXPECT_EQ(sent[3].name, "日本語_テキスト");
    EXPECT_EQ(RowsOfKind(Rows(), "user_property").size(), 4u);
}

// One call writes a user_property row for analytics and a crash_key row for the crash reporter.
// Numbers are stored as text, so 3 becomes "3".
TEST_F(FirebaseAnalyticsManagerTest, UserPropertiesGoToBothServices) {
    Start();
    FirebaseAnalyticsManager::SetUserProperty("App Store", "Google Play");
    FirebaseAnalyticsManager::SetUserProperty("quarto_games_installed", std::int64_t{3});
    FirebaseAnalyticsManager::SetUserProperty("ratio", 0.25);
    FirebaseAnalyticsManager::SetUserProperty("long", std::string(40, 'q'));
    auto properties = RowsOfKind(Rows(), "user_property");
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties[0].name, "app_store");
    EXPECT_EQ(properties[0].parameters, R"({"value":"google_play"})");
    EXPECT_EQ(properties[1].parameters, R"({"value":"3"})");
    EXPECT_EQ(properties[2].parameters, R"({"value":"0.25"})");
    // A property value is cut at 36 characters, shorter than the 100 of an event's text value: 40
    // letters go in and 36 are stored.
    EXPECT_EQ(properties[3].parameters, "{\"value\":\"" + std::string(36, 'q') + "\"}");
    EXPECT_EQ(RowsOfKind(Rows(), "crash_key").size(), 4u);
}

// Crash log lines keep their capitals, spaces and punctuation, unlike event texts. An exception is
// stored under its type's name with what() as the message, and neither call adds an analytics
// event.
TEST_F(FirebaseAnalyticsManagerTest, CrashReporterLinesAndExceptions) {
    Start();
    FirebaseAnalyticsManager::LogError("Subscribe - timed out");
    FirebaseAnalyticsManager::LogException(std::runtime_error("disk full"));
    auto lines = RowsOfKind(Rows(), "crash_log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "Subscribe - timed out");
    auto exceptions = RowsOfKind(Rows(), "exception");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].name, "std::runtime_error");
    EXPECT_EQ(exceptions[0].parameters, R"({"message":"disk full"})");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FirebaseAnalyticsManagerTest, ChangeUserIdStoresAndSetsIt) {
    Start();
    FirebaseAnalyticsManager::ChangeUserId("player-42");
    EXPECT_EQ(engine::PlayerPrefs::GetString("firebase_user_id"), "player-42");
    auto ids = RowsOfKind(Rows(), "user_id");
    // The first row is the id the manager set when it became ready, the second the changed one.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[1].name, "player-42");
    EXPECT_EQ(RowsOfKind(Rows(), "crash_user_id").back().name, "player-42");
}

// An event logged while collection is off is dropped and not held back, so it does not turn up
// after collection is on again.
TEST_F(FirebaseAnalyticsManagerTest, SwitchedOffCollectionKeepsEventsOut) {
    Start();
    FirebaseAnalyticsManager::SetAnalyticsEnabled(false);
    FirebaseAnalyticsManager::LogEvent("while_off");
    FirebaseAnalyticsManager::SetAnalyticsEnabled(true);
    FirebaseAnalyticsManager::LogEvent("while_on");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "while_on");
}

// The platform's warning, as SDL delivers it, through the engine's app events.
void SendPlatformLowMemory(engine::World& world) {
    // A second call in the same world reuses the input system that the first one added.
    auto* input = world.GetSystem<engine::InputSystem>();
    if (!input) input = &world.AddSystem<engine::InputSystem>(world);
    engine::SdlInputAdapter adapter(*input);
    SDL_Event e{};
    e.type = SDL_APP_LOWMEMORY;
    EXPECT_TRUE(adapter.Handle(e));
}

// Two warnings must give two events: nothing merges repeats or unsubscribes after the first.
TEST_F(FirebaseAnalyticsManagerTest, ThePlatformsLowMemoryWarningIsReportedEachTime) {
    Start();
    SendPlatformLowMemory(world());
    SendPlatformLowMemory(world());
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "low_memory_warning");
    EXPECT_EQ(sent[1].name, "low_memory_warning");
}

TEST_F(FirebaseAnalyticsManagerTest, ADestroyedManagerNoLongerHearsLowMemory) {
    Start();
    engine::Destroy(&manager->gameObject());
    // Gives the destruction a frame to take effect before the warning arrives.
    Frame();
    SendPlatformLowMemory(world());
    // A handler that was still subscribed could leave its report waiting in this queue.
    EXPECT_TRUE(FirebaseManager::functionQueue.empty());
}

}  // namespace
