/*
 * Plays touch tracks through the input system and checks which SwipeDirection the detector
 * reports. The fixture adds a SwipeDetector to a game object and gathers its callbacks in
 * reported, and Play turns a list of points into a press, moves and a release. The code is judged
 * when the touch ends, from the net movement between its first and last points: a short one is a
 * Touch, a longer one a direction.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/SwipeDetector.h"
#include "tests/engine/input/InputTestWorld.h"

using engine::SwipeDirection;
using engine::Vec2;

namespace {

struct Track {
    const char* what;
    std::vector<Vec2> points;  // down at the first, one point a frame, up at the last
    // The test loop reads this without a check, so each track in the table must give a direction.
    std::optional<SwipeDirection> expected;
};

}  // namespace

class SwipeTest : public InputTestWorld {
protected:
    void SetUp() override {
        InputTestWorld::SetUp();
        detector =
            engine::GameObject::Create("SwipeController")->AddComponent<engine::SwipeDetector>();
        detector->SetCallback([this](SwipeDirection d) { reported.push_back(d); });
        Frame();
    }

    // Needs at least one point, since it reads the front and back of the list. A single point
    // makes a tap with no moves.
    void Play(const std::vector<Vec2>& points, int finger = 0) {
        input->PointerDown(finger, points.front().x, points.front().y);
        Frame();
        for (std::size_t i = 1; i < points.size(); ++i) {
            input->PointerMove(finger, points[i].x, points[i].y);
            Frame();
        }
        input->PointerUp(finger, points.back().x, points.back().y);
        Frame();
        // The frame before shows the touch as ended; this one clears it, so the next track starts
        // with no touches.
        Frame();
    }

    engine::SwipeDetector* detector = nullptr;
    std::vector<SwipeDirection> reported;
};

TEST_F(SwipeTest, RecordedTracksGiveTheirCodes) {
    const Vec2 o{400, 300};
    // Positive y is up. The limit lies between 49 and 51 units of net movement: the shaky tap ends
    // 25 away, from (20, 15), and the track that goes out 200 and back ends only 5 away, so both
    // count as taps.
    const std::vector<Track> tracks = {
        {"up", {o, o + Vec2(0, 60), o + Vec2(5, 200)}, SwipeDirection::Up},
        {"down", {o, o + Vec2(-3, -120)}, SwipeDirection::Down},
        {"left", {o, o + Vec2(-80, 10), o + Vec2(-180, 20)}, SwipeDirection::Left},
        {"right", {o, o + Vec2(300, -40)}, SwipeDirection::Right},
        {"up-right", {o, o + Vec2(100, 110)}, SwipeDirection::UpRight},
        {"down-right", {o, o + Vec2(120, -100)}, SwipeDirection::DownRight},
        {"down-left", {o, o + Vec2(-90, -90)}, SwipeDirection::DownLeft},
        {"up-left", {o, o + Vec2(-70, 90)}, SwipeDirection::UpLeft},
        {"tap", {o}, SwipeDirection::Touch},
        {"shaky tap", {o, o + Vec2(10, -8), o + Vec2(20, 15)}, SwipeDirection::Touch},
        {"out and back", {o, o + Vec2(200, 0), o + Vec2(5, 0)}, SwipeDirection::Touch},
        {"just under the distance", {o, o + Vec2(0, 49)}, SwipeDirection::Touch},
        {"just over the distance", {o, o + Vec2(0, -51)}, SwipeDirection::Down},
    };
    for (const Track& t : tracks) {
        SCOPED_TRACE(t.what);
        // Cleared for each track, so that the size check proves one report per touch.
        reported.clear();
        Play(t.points);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], *t.expected);
    }
}

TEST_F(SwipeTest, FourDirectionModeFoldsDiagonalsIntoTheNearestAxis) {
    // With four directions the larger part wins: (150, 140) becomes Right and (-100, 130) becomes
    // Up.
    detector->recognizer().eightDirections = false;
    Play({{0, 0}, {150, 140}});
    Play({{0, 0}, {-100, 130}});
    EXPECT_EQ(reported, (std::vector<SwipeDirection>{SwipeDirection::Right, SwipeDirection::Up}));
}

TEST_F(SwipeTest, CancelledTouchReportsNothing) {
    input->PointerDown(1, 0, 0);
    Frame();
    input->PointerMove(1, 0, 300);
    Frame();
    // The finger has already moved 300, far enough for a swipe, so only the cancel keeps it from
    // being reported.
    input->PointerCancel(1);
    RunFrames(2);
    EXPECT_TRUE(reported.empty());
}

TEST_F(SwipeTest, OnlyTheFirstFingerCountsAndProgressIsVisible) {
    input->PointerDown(1, 0, 0);
    Frame();
    input->PointerDown(2, 500, 500);
    input->PointerMove(1, 200, 0);
    Frame();
    EXPECT_TRUE(detector->swipeInProgress());
    // The second finger travels 400 down and lifts first, yet gives no report and does not end the
    // first finger's swipe.
    input->PointerMove(2, 500, 100);
    input->PointerUp(2, 500, 100);
    Frame();
    EXPECT_TRUE(reported.empty());
    input->PointerUp(1, 200, 0);
    RunFrames(2);
    EXPECT_EQ(reported, (std::vector<SwipeDirection>{SwipeDirection::Right}));
    EXPECT_FALSE(detector->swipeInProgress());
}
