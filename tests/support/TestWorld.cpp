/*
 * Gives each test its own world and a settings store in a temporary folder. PlayerPrefs gets a raw
 * pointer to the store, so it is detached before the store is destroyed.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PlayerPrefs.h"

namespace testing_support {

void TestWorld::SetUp() {
    world_ = std::make_unique<engine::World>();
    world_->setFixedFrameTime(kFrame);
    engine::Application::setPersistentDataPath(dataDir_.path());
    engine::Application::setHeadless(true);
    engine::Application::setUrlOpener([](const std::string&) { return true; });
    engine::DataFolder::SetCurrent(dataDir_.path());
    store_ = std::make_unique<engine::SettingsStore>(dataDir_.path());
    engine::PlayerPrefs::Use(store_.get());
}

void TestWorld::ReopenStore() {
    engine::PlayerPrefs::Use(nullptr);
    // Destroyed before the new one is made; a plain assignment would have both open on the same
    // folder for a moment.
    store_.reset();
    store_ = std::make_unique<engine::SettingsStore>(dataDir_.path());
    engine::PlayerPrefs::Use(store_.get());
}

void TestWorld::TearDown() {
    world_.reset();
    engine::PlayerPrefs::Use(nullptr);
    store_.reset();
    engine::Application::setUrlOpener(nullptr);
}

}  // namespace testing_support
