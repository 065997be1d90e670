// The consent SDK's part of services.json: every key optional, wrong values
// logged and left at their defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "services/config/ServicesConfig.h"
#include "tests/support/TempDir.h"

using services::ServicesConfig;

// Each case is a whole value for the "consent" key: the last, a bare string, tests the object
// itself, the others one key inside it. All fields are compared after each case, so a wrong value
// must not disturb its neighbours either.
TEST(ConsentSettingsTest, WrongValuesAreLoggedAndLeftAtTheirDefaults) {
    struct Case {
        const char* consent;
        const char* logged;  // a fragment of the error, or nullptr
    } cases[] = {
        {R"({"geography": "mars"})", "\"geography\" \"mars\""},
        {R"({"required": "yes"})", "\"required\" must be true or false"},
        {R"({"latency_ms": -5})", "\"latency_ms\""},
        {R"({"latency_ms": 1.5})", "\"latency_ms\""},
        {R"({"update_error": {"message": "no code"}})", "\"update_error\""},
        {R"({"form_error": 3})", "\"form_error\""},
        {R"({"never_answer": 1})", "\"never_answer\""},
        {R"("eea")", "\"consent\" must be an object"},
    };
    // Default-constructed and compared against, so the test need not repeat the default values and
    // stays right when they change.
    const services::ConsentSettings defaults;
    for (const Case& c : cases) {
        // Adds the case's JSON to any failure message, since the cases share the same
        // expectations.
        SCOPED_TRACE(c.consent);
        testing_support::TempDir dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load runs.
        std::ofstream(std::filesystem::path(dir.path()) / ServicesConfig::kFileName)
            << "{\"consent\": " << c.consent << "}";
        // Must exist before Load runs, because the error is looked for in what it captured.
        engine::LogCapture log;
        services::ConsentSettings read = ServicesConfig::Load(dir.path()).consent;
        EXPECT_TRUE(log.containsPart(c.logged));
        EXPECT_EQ(read.geography, defaults.geography);
        EXPECT_EQ(read.required, defaults.required);
        EXPECT_EQ(read.latencyMs, defaults.latencyMs);
        EXPECT_FALSE(read.updateError || read.formError);
        EXPECT_EQ(read.neverAnswer, defaults.neverAnswer);
    }
}

TEST(ConsentSettingsTest, EveryKeyIsRead) {
    testing_support::TempDir dir;
    std::ofstream(std::filesystem::path(dir.path()) / ServicesConfig::kFileName) << R"({"consent": {
        "geography": "regulated_us_state", "required": true, "latency_ms": 1200,
        "update_error": {"code": 2, "message": "No internet"},
        "form_error": {"code": 1}, "never_answer": true}})";
    services::ConsentSettings read = ServicesConfig::Load(dir.path()).consent;
    EXPECT_EQ(read.geography, "regulated_us_state");
    EXPECT_EQ(read.required, true);
    EXPECT_EQ(read.latencyMs, 1200);
    // ASSERT rather than EXPECT: the next lines dereference the error, so the test has to end here
    // when it is absent.
    ASSERT_TRUE(read.updateError);
    EXPECT_EQ(read.updateError->code, 2);
    EXPECT_EQ(read.updateError->message, "No internet");
    ASSERT_TRUE(read.formError);
    EXPECT_EQ(read.formError->code, 1);
    EXPECT_TRUE(read.neverAnswer);
}
