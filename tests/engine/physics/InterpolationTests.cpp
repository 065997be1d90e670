#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

namespace {

// Writes down where its object is in the updates (the simulated pose) and in
// the late updates (what the camera follows and the renderer draws).
class PoseProbe : public Component {
public:
    std::vector<float> updateX, lateX, simulatedX;
    Rigidbody* body = nullptr;
    void Update() override {
        updateX.push_back(transform().position().x);
        simulatedX.push_back(body->position().x);
    }
    void LateUpdate() override { lateX.push_back(transform().position().x); }
};

}  // namespace

class InterpolationTest : public testing_support::PhysicsTestWorld {
protected:
    // A 60 Hz screen over 50 Hz physics: a body gliding along +x at 3 m/s.
    PoseProbe* Glider(RigidbodyInterpolation mode, float z = 0) {
        world().setFixedFrameTime(1.0f / 60.0f);
        Rigidbody* body = BodySphere({0, 5, z});
        body->useGravity = false;
        body->interpolation = mode;
        body->setVelocity({3, 0, 0});
        auto* probe = body->gameObject().AddComponent<PoseProbe>();
        probe->body = body;
        return probe;
    }
    // The largest difference between successive frames' moves: 0 for even motion.
    static float Judder(const std::vector<float>& x) {
        float worst = 0;
        for (std::size_t i = 12; i + 1 < x.size(); ++i)
            worst = std::max(worst, std::fabs((x[i + 1] - x[i]) - (x[i] - x[i - 1])));
        return worst;
    }
};

TEST_F(InterpolationTest, AnInterpolatedBodyMovesEvenlyOnScreen) {
    PoseProbe* smooth = Glider(RigidbodyInterpolation::Interpolate, 0);
    PoseProbe* plain = Glider(RigidbodyInterpolation::None, 5);
    RunFrames(60);
    const float perFrame = 3.0f / 60.0f;
    EXPECT_LT(Judder(smooth->lateX), perFrame * 0.05f);
    EXPECT_GT(Judder(plain->lateX), perFrame * 0.5f);  // steps of 0, 1 or 2 physics steps
    // Drawn at most one step behind the simulation, never ahead of it.
    for (std::size_t i = 0; i < smooth->lateX.size(); ++i) {
        EXPECT_LE(smooth->lateX[i], smooth->simulatedX[i] + 1e-4f) << i;
        EXPECT_GE(smooth->lateX[i], smooth->simulatedX[i] - 3.0f * 0.02f - 1e-4f) << i;
    }
}

TEST_F(InterpolationTest, UpdatesSeeTheSimulatedPose) {
    PoseProbe* probe = Glider(RigidbodyInterpolation::Interpolate);
    RunFrames(30);
    for (std::size_t i = 1; i < probe->updateX.size(); ++i)
        EXPECT_NEAR(probe->updateX[i], probe->simulatedX[i], 1e-4f) << i;
}

TEST_F(InterpolationTest, AMoveByTheGameIsDrawnWhereItWasPut) {
    // Through the body, or straight through its transform while the clock
    // stands (as a rewind places it, with no physics step in between).
    for (bool throughTheBody : {true, false}) {
        PoseProbe* probe = Glider(RigidbodyInterpolation::Interpolate, throughTheBody ? 0 : 5);
        RunFrames(20);
        if (throughTheBody) {
            probe->body->setPosition({100, 5, 0});
        } else {
            Time::setTimeScale(0);
            probe->transform().setPosition({100, 5, 5});
        }
        Frame();
        EXPECT_NEAR(probe->lateX.back(), 100.0f, 0.1f);  // not drawn sliding across the map
        Time::setTimeScale(1);
        RunFrames(5);
        EXPECT_NEAR(probe->lateX.back(), 100.0f + 3.0f * 5 / 60.0f, 0.06f);
    }
}
