// Camera::main keeps its answer between scene changes; every kind of change
// that can make another camera the main one must be seen at once, in the same
// frame, without waiting for the next. Each case runs in a world without a
// renderer and in one with it (which keeps the list of cameras main() looks in).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::GameObject;

class MainCameraTest : public testing_support::TestWorld, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        if (GetParam()) {
            engine::WindowOptions options;
            options.headless = true;
            options.width = 64;
            options.height = 48;
            world().AddSystem<engine::RenderSystem>(options);
        }
    }
    Camera* MakeCamera(const char* name, engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->setTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

struct Change {
    const char* what;
    std::function<void(Camera& first)> apply;
};

TEST_P(MainCameraTest, TheNextCameraTakesOverInTheSameFrameWhateverTheChange) {
    const Change changes[] = {
        {"object switched off", [](Camera& c) { c.gameObject().SetActive(false); }},
        {"parent switched off",
         [](Camera& c) { c.transform().parent()->gameObject().SetActive(false); }},
        {"camera disabled", [](Camera& c) { c.setEnabled(false); }},
        {"retagged", [](Camera& c) { c.gameObject().setTag("Untagged"); }},
        {"object destroyed", [](Camera& c) { engine::Destroy(&c.gameObject()); }},
        {"camera destroyed", [](Camera& c) { engine::Destroy(&c); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        GameObject* rig = GameObject::Create(std::string("Rig ") + change.what);
        Camera* first = MakeCamera("First", &rig->transform());
        Camera* second = MakeCamera("Second");
        ASSERT_EQ(Camera::main(), first);
        change.apply(*first);
        EXPECT_EQ(Camera::main(), second);
        engine::Destroy(rig);
        engine::Destroy(&second->gameObject());
        Frame();
    }
}

TEST_P(MainCameraTest, ACameraMadeOrTaggedLaterIsFoundAtOnce) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* made = MakeCamera("Made");
    EXPECT_EQ(Camera::main(), made);

    made->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* plain = GameObject::Create("Plain");
    auto* tagged = plain->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    plain->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);

    made->gameObject().SetActive(true);  // made first, so it leads again
    EXPECT_EQ(Camera::main(), made);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRenderer, MainCameraTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithRenderer" : "WithoutRenderer";
                         });

}  // namespace
