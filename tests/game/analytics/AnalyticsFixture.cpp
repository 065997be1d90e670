/*
 * Runs the app services in the test's temporary data folder and reads back what they stored, so
 * that tests judge the rows and not the calls. SetUp starts the services with clean class state,
 * and Settle alternates between their thread and the world's frames.
 */
#include "tests/game/analytics/AnalyticsFixture.h"

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "services/appservices/AppServices.h"

void AnalyticsFixture::SetUp() {
    TestWorld::SetUp();
    FirebaseManager::ResetClassState();
    services::AppServices::Start(dataDir().path());
}

// The world goes first, while the services its objects use are still running.
void AnalyticsFixture::TearDown() {
    TestWorld::TearDown();
    services::AppServices::Stop();
    engine::MainThread::Drain();  // answers of this test must not reach the next one
    FirebaseManager::ResetClassState();
}

// Call it before CreateManager, since it starts the services a second time.
void AnalyticsFixture::WriteServicesConfig(const std::string& json) {
    std::ofstream(dataDir().file("services.json")) << json;
    services::AppServices::Start(dataDir().path());  // the services read it when they start
}

FirebaseManager* AnalyticsFixture::CreateManager(bool debugMode) {
    engine::GameObject* object = engine::GameObject::Create("Firebase");
    return object->AddComponent<FirebaseManager>(
        [debugMode](FirebaseManager& m) { m.debugMode = debugMode; });
}

void AnalyticsFixture::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        services::AppServices::WaitIdle();
        Frame();
    }
    // Covers what the last frame sent.
    services::AppServices::WaitIdle();
}

std::vector<testing_support::EventRow> AnalyticsFixture::Rows() {
    services::AppServices::WaitIdle();
    return testing_support::ReadEventRows(dataDir().file("events.db"));
}

std::vector<testing_support::EventRow> AnalyticsFixture::Events() {
    return testing_support::RowsOfKind(Rows(), "event");
}
