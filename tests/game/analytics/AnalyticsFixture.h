#pragma once
// A headless world (with the real settings store) and the app-services
// stand-in in its temporary data folder; the service bootstrap on one object.
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "game/analytics/FirebaseManager.h"
#include "tests/services/EventRows.h"
#include "tests/support/TestWorld.h"

class AnalyticsFixture : public testing_support::TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes services.json of the data folder.
    void WriteServicesConfig(const std::string& json);
    FirebaseManager* CreateManager(bool debugMode = false);
    // Runs frames, letting the SDK's thread answer in between, until nothing more happens.
    void Settle(int frames = 6);
    // Every row the event store holds once what was sent is committed.
    std::vector<testing_support::EventRow> Rows();
    std::vector<testing_support::EventRow> Events();
};
