/*
 * Drives the hover car down a test strip and turns what it does into figures, a line of text and
 * an exit code. Each measurement makes its own HoverRun, which builds a fresh car, lets it settle
 * and restarts the clock, so none depends on the state another left its car in. The runs work the
 * controller through its ctrl slots and step time with Frame. The upright flag is carried through
 * all of them, so one toppled run is enough to clear it.
 */
#include "content/vehicles/HoverTest.h"

#include <cmath>
#include <cstdio>

#include "content/cars/StripRun.h"
#include "content/vehicles/HoverCar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/HoverController.h"

namespace content {

using engine::Vec3;

namespace {

class HoverRun : public StripRun {
public:
    explicit HoverRun(float lane, float step = 0.02f) : StripRun(lane, step) {
        hover_ = BuildHoverCar({lane, 0, 0}, 0).controller;
        body_ = hover_->hoverBody.get();
        // The base class must know the car before the first Frame. The two seconds of settling are
        // then wiped from the clock, so measured times start with the car at rest on its lift.
        Follow(hover_->transform(), *body_);
        for (float t = 0; t < 2.0f; t += step) Frame();  // down onto its lift
        RestartClock();
    }

    HoverController& hover() { return *hover_; }
    // One frame with the drive slot at `drive` and, when keeping the lane, steering back to it.
    void Drive(float drive, bool keepLane = true) {
        // Forward and reverse have a slot each, and the one not in use is set to zero. Drive(1)
        // gives 1 and 0, Drive(-1) gives 0 and -1; the sign is kept.
        hover_->ctrl[0] = drive > 0 ? drive : 0;
        hover_->ctrl[1] = drive < 0 ? drive : 0;
        // Without lane keeping the steering slot is not touched here, so a caller can set it just
        // before the call.
        if (keepLane) hover_->ctrl[2] = laneSteer();
        Frame();
    }
    float forwardKmh() const {
        // Only the part of the velocity along the nose counts: sideways drift adds nothing and
        // rolling backwards is negative. 10 m/s ahead gives 36 km/h.
        return engine::Dot(body_->velocity(), hover_->transform().forward()) * 3.6f;
    }
    float z() const { return hover_->transform().position().z; }
    void AccelerateTo(float kmh, float limit = 30) {
        while (forwardKmh() < kmh && time() < limit) Drive(1);
    }
    // The mean distance from the probes straight down to the ground.
    float probeHeight() const {
        // A probe with no ground within 20 m is left out of the mean instead of counting as 20;
        // with no hit at all the result is 0.
        float sum = 0;
        int n = 0;
        for (const auto& probe : hover_->RaycastHelpers) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(probe->transform().position(), Vec3::down(), hit, 20)) {
                sum += hit.distance;
                ++n;
            }
        }
        return n ? sum / n : 0;
    }

private:
    HoverController* hover_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

void MeasureAcceleration(HoverTestResult& out) {
    VehicleTestResult& r = out.figures;
    HoverRun run(-12);
    out.hoverHeight = run.probeHeight();
    float best = 0, gainedAt = 0, lastGain = 0;
    const TestRamp ramp = TestStripRamp();
    // Ends at 150 s, 200 m before the end of the strip, or after 10 s without a real gain in
    // speed, whichever comes first.
    while (run.time() < 150 && run.z() < ramp.stripLength - 200) {
        run.Drive(1);
        float v = run.forwardKmh();
        // A negative value means 100 km/h has not been reached, so the time is written once and
        // stays negative for a car that never gets there.
        if (r.zeroToHundred < 0 && v >= 100) r.zeroToHundred = run.time();
        best = std::max(best, v);
        // The mark moves only when beaten by more than 0.1 km/h, so slow gains still add up: from
        // 150.0, a speed of 150.06 changes nothing, but 150.11 restarts the ten seconds.
        if (v > lastGain + 0.1f) lastGain = v, gainedAt = run.time();
        if (run.time() - gainedAt > 10) break;
    }
    r.topSpeed = best;
    r.stayedUpright = r.stayedUpright && run.upright();
}

void MeasureBraking(VehicleTestResult& r) {
    HoverRun run(12);
    // Goes slightly past 60 and coasts back down, so braking starts close to 60 km/h with the
    // drive already released.
    run.AccelerateTo(62);
    while (run.forwardKmh() > 60) run.Drive(0);
    Vec3 from = run.hover().transform().position();
    for (float t = 0; t < 10 && run.forwardKmh() > 0.5f; t += 0.02f) run.Drive(-1);
    Vec3 to = run.hover().transform().position();
    // Height is left out, so bobbing on the lift does not lengthen the distance.
    r.brakingDistance = std::hypot(to.x - from.x, to.z - from.z);
    r.stayedUpright = r.stayedUpright && run.upright();
}

HandbrakeTurn FullLockTurn(float step) {
    HoverRun run(0, step);
    run.AccelerateTo(60);
    float start = run.turned();
    // Half a step is taken off the limit so that rounding in the summed t cannot add a frame: 75
    // frames at 0.02 s, 150 at 0.01 s, both 1.5 s of turning. The comparison of the two rates
    // rests on this.
    for (float t = 0; t < 1.5f - step * 0.5f; t += step) {
        run.hover().ctrl[2] = 1;
        run.Drive(0, false);
    }
    HandbrakeTurn turn;
    turn.yaw = run.turned() - start;
    turn.speed = run.groundSpeed();
    turn.upright = run.upright();
    return turn;
}

void MeasureTurn(VehicleTestResult& r) {
    HandbrakeTurn coarse = FullLockTurn(0.02f), fine = FullLockTurn(0.01f);
    r.stepIndependence = StepDifference(coarse, fine);
    r.stayedUpright = r.stayedUpright && coarse.upright && fine.upright;
}

void MeasureRamp(VehicleTestResult& r) {
    const TestRamp ramp = TestStripRamp();
    HoverRun run(ramp.lane);
    float air = 0;
    bool jumped = false;
    while (run.time() < 60 && run.z() < ramp.start + ramp.length + 200) {
        float z = run.z();
        bool onRamp = z > ramp.start - 2 && z < ramp.start + ramp.length;
        // The drive switches on and off around 100 km/h. Lane keeping stops 2 m before the ramp
        // and resumes past its end, so no new steering is given on the slope.
        run.Drive(run.forwardKmh() < 100 ? 1.0f : 0.0f, !onRamp);
        // Jumps once, from the last metre of the ramp.
        if (!jumped && z > ramp.start + ramp.length - 1) {
            run.hover().jump();
            jumped = true;
        }
        if (z > ramp.start && !run.hover().grounded) {
            // Counts one frame at the run's default step of 0.02 s. Touching down resets the
            // count, so the result is the longest single flight, not the sum of several hops.
            air += 0.02f;
            r.airborne = std::max(r.airborne, air);
        } else {
            air = 0;
        }
    }
    r.stayedUpright = r.stayedUpright && run.upright();
}

}  // namespace

HoverTestResult MeasureHover() {
    HoverTestResult r;
    MeasureAcceleration(r);
    MeasureBraking(r.figures);
    MeasureTurn(r.figures);
    MeasureRamp(r.figures);
    return r;
}

std::string FormatHoverTest(const HoverTestResult& r) {
    std::string line = FormatVehicleTest(r.figures);
    // The car's figures, named for the hover car, with its height added.
    const std::string carName = "vehicle-test car " + std::to_string(r.figures.car);
    // Only an exact match at the start is replaced: "vehicle-test car 3" becomes "vehicle-test
    // hover". A line that begins otherwise is kept whole.
    if (line.compare(0, carName.size(), carName) == 0)
        line.replace(0, carName.size(), "vehicle-test hover");
    char height[48];
    std::snprintf(height, sizeof height, ", hover height %.2f m", r.hoverHeight);
    return line + height;
}

int RunHoverTestCommand() {
    HoverTestResult r = MeasureHover();
    std::printf("%s\n", FormatHoverTest(r).c_str());
    // The exit code reflects staying upright alone; slow or long figures do not fail the command.
    return r.figures.stayedUpright ? 0 : 1;
}

}  // namespace content
