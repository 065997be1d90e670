// The look gesture on the driving screen turns the chase view and lets it swing back.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/camera/CameraMove.h"
#include "game/hud/LookGesture.h"
#include "tests/game/drive/DriveFixture.h"

namespace {

class LookGestureTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        Config::freeRide = true;
        BuildScene();
        RunSeconds(2);  // past the view's swing-in from the side
        views = drive.cameras.views.get();
        ASSERT_TRUE(views);
        scale = engine::ui::Canvas::ScaleFor(engine::Screen::width(), engine::Screen::height());
    }
    // A point of the canvas (1280 x 720, y up) as the finger gives it.
    engine::Vec2 OnScreen(float x, float y) const { return engine::Vec2{x, y} * scale; }

    CameraMove* views = nullptr;
    float scale = 1;
};

TEST_F(LookGestureTest, ADragOverTheFreeScreenTurnsTheViewAndLetGoItSwingsBack) {
    engine::Vec3 before = views->rotateView;  // what is left of the swing-in
    // The middle of the screen: no button there, the drag is the look area's.
    engine::ui::UiHit hit = ui->RaycastTopmost(OnScreen(640, 380));
    ASSERT_TRUE(hit.target);
    EXPECT_EQ(hit.target->gameObject().name(), "LookArea");
    ui->PointerDown(OnScreen(640, 380));
    ui->PointerMove(OnScreen(740, 380));  // 100 units to the right
    EXPECT_NEAR(views->rotateView.y, before.y + 30, 0.01f);
    EXPECT_NEAR(views->rotateView.x, before.x, 0.01f);
    RunSeconds(1);
    EXPECT_NEAR(views->rotateView.y, before.y + 30, 0.01f) << "held, the view stays turned";
    ui->PointerUp(OnScreen(740, 380));
    RunSeconds(2);
    EXPECT_NEAR(views->rotateView.length(), 0, 0.2f) << "let go, it swings back";
}

TEST_F(LookGestureTest, TheButtonsKeepTheirTouches) {
    engine::ui::UiHit hit = ui->RaycastTopmost(OnScreen(1170, 70));  // the gas pedal
    ASSERT_TRUE(hit.target);
    EXPECT_NE(hit.target->gameObject().name(), "LookArea");
}

}  // namespace
