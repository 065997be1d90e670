// The menu scene as the game builds it carries the cross-promotion pictures: which shape
// and position each shows, and that a tap on one reports the click and opens its store.
#include <gtest/gtest.h>

#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "game/analytics/FirebaseManager.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "tests/support/TestWorld.h"

namespace promo::test {
namespace {

class PromoSlotsSceneTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<engine::PhysicsWorld>();
        world().AddSystem<engine::InputSystem>(world());
        world().AddSystem<engine::AudioSystem>(true);
        ui_ = &world().AddSystem<engine::ui::EventSystem>();
        // The check keeps a clip that is already registered, say by an earlier test in the same
        // process, from being registered again.
        for (const char* clip : {"click", "jingle"})
            if (!engine::AudioClips::Has(clip))
                engine::AudioClips::Register(clip, engine::AudioClip::GenerateClick());
        content::RegisterCarResources(world());
        world().RegisterScene(4, "Garages", scenes::BuildMenuScene);
    }
    void TearDown() override {
        TestWorld::TearDown();
        // Class-wide state outlives the world, so it is reset after each test, once the world has
        // been torn down.
        FirebaseManager::ResetClassState();
    }
    // Null both when the object is not found and when it has no IAS_Handler, so callers test the
    // pointer once.
    static IAS_Handler* Handler(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<IAS_Handler>() : nullptr;
    }
    engine::ui::EventSystem* ui_ = nullptr;
};

TEST_F(PromoSlotsSceneTest, TheMenuAndTheCreditsCarryEveryShapeAndPosition) {
    // A catalogue with one ready square advert, as the download leaves it.
    engine::GameObject* services = engine::GameObject::Create("Services");
    auto* manager = services->AddComponent<IAS_Manager>();
    // The manager has to outlive the scene load below: the menu's slots take their advert from it,
    // and the test reads its textures and clicks afterwards.
    engine::DontDestroyOnLoad(services);
    manager->storeSupportsIAS = true;
    manager->squareBackscreenAds = 0;
    AdData advert;
    advert.slotChar = u'a';
    // Differs from the texture id 0 below, so logging the wrong id would show in the click list.
    advert.adUniqueId = 7;
    advert.isActive = advert.isTextureReady = true;
    advert.adTextureId = 0;
    advert.adUrl = "https://play.google.com/store/apps/details?id=com.quarto.other";
    // Entry 1 holds the only advert and entry 2 holds none, which is why a square slot gets a
    // picture further down and the tall one does not. The advert's texture id 0 is the index of
    // the texture pushed next.
    manager->advertData.slotInts = {{1, {advert}, 0, 0}, {2, {}, 0, 0}};
    manager->advertTextures.push_back({engine::Texture2D::Create(4, 4), {}, 0});
    world().LoadScene(4);
    RunFrames(3);

    struct Slot {
        const char* name;
        IASAdSize shape;
        int offset;
    } slots[] = {{"PromoSquare0", IASAdSize::Square, 0},
                 {"PromoSquare1", IASAdSize::Square, 1},
                 {"PromoTall0", IASAdSize::Tall, 0},
                 {"PromoSquare2", IASAdSize::Square, 2},
                 {"PromoSquare3", IASAdSize::Square, 3}};
    auto expectSlot = [](const Slot& slot) {
        IAS_Handler* handler = Handler(slot.name);
        // A failed ASSERT leaves only this lambda, not the test, so the remaining slots are still
        // checked.
        ASSERT_NE(handler, nullptr) << slot.name;
        if (!handler) return;
        EXPECT_EQ(handler->adSize, slot.shape) << slot.name;
        EXPECT_EQ(handler->adOffset, slot.offset) << slot.name;
    };
    // The first three slots belong to the menu itself; the last two are looked up only after
    // Credits has been tapped.
    for (int i = 0; i < 3; ++i) expectSlot(slots[i]);
    IAS_Handler* shown = Handler("PromoSquare0");
    EXPECT_TRUE(shown->isTextureAssigned);
    EXPECT_EQ(shown->GetComponent<engine::ui::RawImage>()->texture,
              manager->advertTextures[0].staticTexture);
    EXPECT_FALSE(Handler("PromoTall0")->isTextureAssigned);  // no tall advert: stays clear
    EXPECT_EQ(Handler("PromoTall0")->GetComponent<engine::ui::RawImage>()->color.a, 0.0f);

    ASSERT_TRUE(ui_->TapByName("PromoSquare0"));
    RunFrames(3);
    // Comparing the whole list also catches a tap that is reported twice.
    EXPECT_EQ(manager->loggedClicks, std::vector<int>{7});
    EXPECT_EQ(engine::Application::lastOpenedUrl(), advert.adUrl);

    ASSERT_TRUE(ui_->TapByName("Credits"));
    RunFrames(3);
    for (int i = 3; i < 5; ++i) expectSlot(slots[i]);
}

}  // namespace
}  // namespace promo::test
