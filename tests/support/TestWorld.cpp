#include "tests/support/TestWorld.h"

#include "engine/core/Time.h"

namespace testing_support {

void TestWorld::SetUp() {
    world_ = std::make_unique<engine::World>();
    world_->setFixedFrameTime(kFrame);
    engine::Application::setPersistentDataPath(dataDir_.path());
    engine::Application::setHeadless(true);
    engine::Application::setUrlOpener([](const std::string&) { return true; });
}

void TestWorld::TearDown() {
    world_.reset();
    engine::Application::setUrlOpener(nullptr);
}

}  // namespace testing_support
