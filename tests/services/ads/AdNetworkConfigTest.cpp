// The local test network's behaviour file: defaults, per-unit entries and broken input.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/ads/AdNetworkConfig.h"

namespace ads = services::ads;

namespace {

// The JSON texts below spell this id out again, so a change here must be made there too, or their
// unit entries no longer match the lookup.
constexpr const char* kUnit = "ca-app-pub-1111111111111111/0000000001";

// Each row parses one text and checks the unit's resolved values, one adapter's delay and the log
// together. Values are settled field by field: in "unit entry takes the top level" the 80 ms come
// from the top level, while error code 2 and no fill come from the unit's own entry.
TEST(AdNetworkConfigTest, FileEntriesOverrideTheDefaultsAndBrokenValuesKeepThem) {
    struct Case {
        const char* name;
        const char* text;
        bool fill;
        int latencyMs;
        int errorCode;
        int adapterMs;      // mintegral's
        const char* error;  // a fragment of the logged error, or none
    } cases[] = {
        {"empty object", "{}", true, 300, 3, 0, nullptr},
        {"top-level no fill", R"({"fill": false, "latency_ms": 50, "error_code": 9})", false, 50, 9,
         0, nullptr},
        {"unit entry", R"({"units": {"ca-app-pub-1111111111111111/0000000001": {"fill": false}}})",
         false, 300, 3, 0, nullptr},
        {"unit entry takes the top level", R"({"latency_ms": 80, "units": {
             "ca-app-pub-1111111111111111/0000000001": {"error_code": 2, "fill": false}}})",
         false, 80, 2, 0, nullptr},
        {"adapter never", R"({"adapters": {"mintegral": -1}})", true, 300, 3, -1, nullptr},
        {"not JSON", "{fill: nope", true, 300, 3, 0, "not a JSON object"},
        {"a list", "[1, 2]", true, 300, 3, 0, "not a JSON object"},
        {"wrong type", R"({"fill": "yes"})", true, 300, 3, 0, "\"fill\" has the wrong type"},
        {"negative latency", R"({"latency_ms": -5})", true, 300, 3, 0,
         "\"latency_ms\" must not be negative"},
        {"units not an object", R"({"units": [1]})", true, 300, 3, 0,
         "\"units\" must be an object"},
        {"unknown adapter", R"({"adapters": {"othernet": 5}})", true, 300, 3, 0,
         "unknown adapter \"othernet\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before Parse and afresh for each case, so an error logged by one row
        // cannot satisfy the next.
        engine::LogCapture log;
        ads::AdNetworkConfig config = ads::AdNetworkConfig::Parse(c.text, "ad_network.json");
        const ads::AdUnitBehaviour& b = config.For(kUnit);
        EXPECT_EQ(b.fill, c.fill);
        EXPECT_EQ(b.latencyMs, c.latencyMs);
        EXPECT_EQ(b.errorCode, c.errorCode);
        EXPECT_EQ(config.AdapterReadyMs("mintegral"), c.adapterMs);
        // A row without an expected error also demands a silent parse, so a stray message on good
        // input fails the test.
        if (c.error)
            EXPECT_TRUE(log.containsPart(c.error)) << c.error;
        else
            EXPECT_TRUE(log.texts().empty());
    }
}

// Nothing exists at this path, so the result must match that of an empty object: fill after 300
// ms.
TEST(AdNetworkConfigTest, AMissingFileGivesAFillingNetwork) {
    ads::AdNetworkConfig config = ads::AdNetworkConfig::Load("/nonexistent/citydrive");
    EXPECT_TRUE(config.For(kUnit).fill);
    EXPECT_EQ(config.For(kUnit).latencyMs, 300);
}

}  // namespace
