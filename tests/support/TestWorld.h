#pragma once
// A headless world with a fixed frame time, for tests of engine and game code.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
protected:
    // 50 frames a second: one fixed step per frame at time scale 1.
    static constexpr float kFrame = 0.02f;

    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return *world_; }
    void RunFrames(int n) { world_->RunFrames(n); }
    void Frame() { world_->Frame(); }
    // Runs frames until the scaled or real seconds pass.
    void RunSeconds(float unscaledSeconds) {
        RunFrames(static_cast<int>(unscaledSeconds / kFrame + 0.5f));
    }
    const TempDir& dataDir() const { return dataDir_; }
    engine::SettingsStore& store() { return *store_; }
    // Closes and reopens the settings store, as a new app run would find it.
    void ReopenStore();

    TempDir dataDir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
