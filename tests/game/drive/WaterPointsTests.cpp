/*
 * Checks in a table of cases that ClosePoint picks the child nearest to the player in all three
 * dimensions, keeps the earlier child on a tie, and returns null when there are no children.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "game/drive/WaterPoints.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class WaterPointsTest : public testing_support::TestWorld {};

}  // namespace

TEST_F(WaterPointsTest, TheNearestExitWinsAndATieGoesToTheFirstInChildOrder) {
    struct Case {
        const char* what;
        std::initializer_list<Vec3> exits;
        Vec3 from;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"no exit points", {}, {0, 0, 0}, nullptr},
        {"one", {{5, 0, 5}}, {100, 0, 0}, "P0"},
        {"a later one closer", {{10, 0, 0}, {3, 0, 0}, {6, 0, 0}}, {0, 0, 0}, "P1"},
        {"the first closer", {{1, 0, 0}, {3, 0, 0}}, {0, 0, 0}, "P0"},
        {"two at the same distance", {{0, 0, 4}, {4, 0, 0}, {0, 0, -4}}, {0, 0, 0}, "P0"},
        {"a tie after a farther first", {{9, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {0, 0, 0}, "P1"},
        {"height counts too", {{2, 0, 0}, {0, 1.5f, 0}}, {0, 0, 0}, "P1"},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("WaterPoints");
        int n = 0;
        // Names follow creation order, so the name found tells the child's index.
        for (Vec3 p : c.exits)
            GameObject::Create("P" + std::to_string(n++), &root->transform())
                ->transform()
                .setPosition(p);
        auto* points = root->AddComponent<WaterPoints>();
        GameObject* player = GameObject::Create("Player");
        player->transform().setPosition(c.from);
        engine::Transform* got = points->ClosePoint(player->transform());
        // A null result where a point was expected is compared as "none", so it fails readably
        // instead of being dereferenced.
        if (!c.expected)
            EXPECT_EQ(got, nullptr) << c.what;
        else
            EXPECT_EQ(got ? got->gameObject().name() : "none", c.expected) << c.what;
        engine::DestroyImmediate(root);
        engine::DestroyImmediate(player);
    }
}
