// The tracks made from the level data's chains, the starting grid, and a
// whole race on the flat loop with the computer at the player's wheel.
#include <algorithm>

#include "tests/game/racing/RaceFixture.h"

using engine::Vec3;

namespace {

// The heading change at point k of a chain (between the pieces before and after it).
float turnAt(const city::WaypointChainData& c, int k) {
    // The count is signed and n is added before the modulo, so k = 0 reads the last point as its
    // neighbour: the chain is treated as closed here, whatever its loop flag says.
    int n = static_cast<int>(c.waypoints.size());
    Vec3 a = c.waypoints[(k + n - 1) % n].position, b = c.waypoints[k].position,
         d = c.waypoints[(k + 1) % n].position;
    return engine::Angle(b - a, d - b);
}

TEST(RaceTrack, TheStartIsOnAStraightWithTheGridsRoomBehindIt) {
    for (float side : {120.0f, 200.0f}) {
        city::WaypointChainData chain = SquareLoop(side, 20);
        // The checks below look at the line's own point and the one before it because the grid is
        // longer than one 20 m piece: with four opponents the player stands 24 m back.
        int start = races::ChooseStart(chain);
        int n = static_cast<int>(chain.waypoints.size());
        // No turn at the line or in the 40 m behind it (its two pieces of road).
        for (int back = 0; back <= 1; ++back)
            EXPECT_LT(turnAt(chain, (start - back + n) % n), 1) << side;
        // An open chain starts where it begins.
        chain.loop = false;
        EXPECT_EQ(races::ChooseStart(chain), 0);
    }
}

TEST(RaceTrack, TheGridStandsInRowsBehindTheLineFacingAlongTheRoad) {
    city::WaypointChainData chain = SquareLoop(120, 20);
    int start = races::ChooseStart(chain);
    races::Grid grid = races::GridBehind(chain, start, 4);
    ASSERT_EQ(grid.opponents.size(), 4u);
    const city::WaypointData& line = chain.waypoints[start];
    Vec3 forward = line.rotation * Vec3::forward();
    // Metres back from the line along its heading, positive behind it; a shift across the road
    // does not change the result.
    auto behind = [&](const GridSlot& s) {
        return engine::Dot(line.position - s.position, forward);
    };
    // Signed offset across the road, positive to the right of the line's heading.
    auto aside = [&](const GridSlot& s) {
        return engine::Dot(s.position - line.position, line.rotation * Vec3::right());
    };
    // Two opponents share a row and the rows are 8 m apart: 0 and 1 stand at 8 m, 2 and 3 at 16 m,
    // which leaves the player alone in a third row at 24 m.
    const float rows[] = {8, 8, 16, 16};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(behind(grid.opponents[i]), rows[i], 0.01f) << i;
        EXPECT_NEAR(std::abs(aside(grid.opponents[i])), 1.6f, 0.01f) << i;
        EXPECT_LT(engine::Angle(grid.opponents[i].rotation * Vec3::forward(), forward), 0.5f);
    }
    // The loop above drops the sign, so this is what puts the front pair on opposite sides: 1.6
    // times -1.6 is negative.
    EXPECT_LT(aside(grid.opponents[0]) * aside(grid.opponents[1]), 0);
    EXPECT_NEAR(behind(grid.player), 24, 0.01f);
    EXPECT_NEAR(aside(grid.player), 0, 0.01f);
}

TEST(RaceTrack, AGridBeforeAnOpenChainsFirstPointGoesOnStraightBack) {
    city::WaypointChainData chain = SquareLoop(120, 20, false);
    races::Grid grid = races::GridBehind(chain, 0, 2);
    Vec3 first = chain.waypoints[0].position;
    // Two opponents fill the row at 8 m, so the player takes the next one at 16 m. The first side
    // runs east, so straight back means 16 less in x and the same z.
    EXPECT_NEAR(grid.player.position.x, first.x - 16, 0.01f);
    EXPECT_NEAR(grid.player.position.z, first.z, 0.01f);
}

TEST(RaceTrack, TheInsideLineIsALaneTowardTheInsideOfTheBends) {
    // The square's first side runs east along z = -2.5, on the right of a road along z = 0.
    auto road = [](int lanes) {
        city::RoadSurface r;
        r.kind = "street";
        r.points = {{-20, 0, 0}, {140, 0, 0}};
        r.width = lanes == 1 ? 12 : 20;
        r.lanes = lanes;
        r.laneWidth = 3.5f;
        return r;
    };
    // Driving the points in the opposite order turns left bends into right ones. Only the order
    // changes; each waypoint keeps the rotation it had.
    auto reversed = [](city::WaypointChainData c) {
        std::reverse(c.waypoints.begin(), c.waypoints.end());
        return c;
    };
    struct Case {
        const char* track;
        city::WaypointChainData chain;
        std::vector<city::RoadSurface> roads;
        float line;
    };
    // Minus is a shift to the left, plus to the right, and 0 stays on the chain itself. With one
    // 3.5 m lane each way the shift is a whole lane; with two it is half of one, 1.75 m.
    const Case cases[] = {
        {"left bends, one lane each way: the next lane", SquareLoop(120, 20), {road(1)}, -3.5f},
        {"left bends, two lanes each way: the inner one", SquareLoop(120, 20), {road(2)}, -1.75f},
        {"right bends", reversed(SquareLoop(120, 20)), {road(1)}, 3.5f},
        {"an open track", SquareLoop(120, 20, false), {road(1)}, 0},
        {"no road under it", SquareLoop(120, 20), {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(races::InsideLine(c.chain, c.roads), c.line) << c.track;
}

class RaceTrackScene : public RaceFixture {};

TEST_F(RaceTrackScene, TheComputerAtThePlayersWheelKeepsToItsInsideLine) {
    races::LevelPlan plan = Plan(races::Task::Race);
    // The shift has to be in the plan before BuildLevel receives it; the driver's target is then
    // measured against it.
    plan.insideLine = -3.5f;
    BuildLevel(plan);
    TorviAI* driver = level.level->TakeThePlayersWheel();
    ASSERT_TRUE(driver);
    for (int i = 0; i < 3; ++i) {
        Frame();
        ASSERT_TRUE(driver->target);
        const engine::Transform& point = race->wayholder->objectAt(driver->nWay)->transform();
        Vec3 off = driver->target->transform().position() - point.position();
        // The sideways part must be -3.5 m, and with the whole offset also 3.5 m long, nothing is
        // left for a shift along the road or upwards.
        EXPECT_NEAR(engine::Dot(off, point.right()), -3.5f, 1e-3f);
        EXPECT_NEAR(off.length(), 3.5f, 1e-3f);
        RunSeconds(2);
    }
}

TEST_F(RaceTrackScene, TheTrackRunsTheChainFromItsStartWithAWaypointOnEveryPoint) {
    city::WaypointChainData chain = SquareLoop(120, 20);
    // One odd speed makes a wrong order show: with the start at 2, chain point 5 has to turn up at
    // track index 3, the waypoint named w4.
    chain.waypoints[5].percentspeed = 70;
    engine::BuildScope scope;
    races::Track track = races::BuildTrack(chain, 2, nullptr);
    ASSERT_TRUE(track.holder);
    const int n = static_cast<int>(chain.waypoints.size());
    ASSERT_EQ(track.points, n);
    // The sum includes the closing piece from the last point back to point 0, so the track's
    // length is a full lap.
    float round = 0;
    for (int i = 0; i < n; ++i)
        round +=
            engine::Distance(chain.waypoints[i].position, chain.waypoints[(i + 1) % n].position);
    EXPECT_FLOAT_EQ(track.length, round);
    for (int i = 0; i < n; ++i) {
        // Track index 0 is chain point 2; the modulo brings points 0 and 1 in at the end.
        const city::WaypointData& wp = chain.waypoints[(2 + i) % n];
        Waypoint* w = track.holder->at(i);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name(), "w" + std::to_string(i + 1));
        EXPECT_LT(engine::Distance(w->transform().position(), wp.position), 1e-3f);
        EXPECT_EQ(w->NextAngle, wp.NextAngle);
        EXPECT_EQ(w->percentspeed, wp.percentspeed);
        // The random targets stay in the lane.
        EXPECT_LE(w->transform().localScale().x, 2.4f);
    }
    // An empty chain gives a track without a holder, which callers can test for.
    EXPECT_FALSE(races::BuildTrack(city::WaypointChainData{}, 0, nullptr).holder);
}

TEST_F(RaceTrackScene, OpponentsAndTheComputerAtThePlayersWheelFinishALapOnTheirOwn) {
    // Starting from zero makes the final balance the prize alone.
    engine::PlayerPrefs::SetInt(Keys::coins, 0);
    BuildLevel(Plan(races::Task::Race), SquareLoop(160, 20));
    RunToGo();
    ASSERT_TRUE(level.level->TakeThePlayersWheel());
    // A 600 m lap; a clean lap takes about 40 s.
    float elapsed = 0;
    // One car still driving keeps the run going, even after the player's car is in.
    auto allIn = [&] {
        bool in = tracker->finishedRace;
        for (auto& c : race->cars) in &= c->finishedRace;
        return in;
    };
    while (!allIn() && elapsed < 120) {
        RunSeconds(1);
        // Each round plays 1.25 s of game time, so the limit comes after 96 rounds. Running out
        // leaves elapsed at exactly 120, which fails the check below.
        elapsed += 1.25f;
    }
    EXPECT_TRUE(tracker->finishedRace);
    for (auto& c : race->cars) EXPECT_TRUE(c->finishedRace) << c->gameObject().name();
    EXPECT_LT(elapsed, 120);
    ASSERT_TRUE(race->finishedMap);
    // Indexed by place, with slot 0 as filler; the asserts keep the place within 1 to 5 before it
    // is used. Any place will do, as the test asks only that the coins match it.
    const int rewards[] = {0, 500, 350, 175, 100, 50};
    int place = static_cast<int>(tracker->finishPlace);
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 5);
    EXPECT_EQ(Coins(), rewards[place]);
}

}  // namespace
