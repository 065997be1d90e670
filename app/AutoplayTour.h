#pragma once
// The autoplay tour: the road of one tap played with simulated input, from the
// launch to a drive, on foot, into a parked car and back, a respawn, the pause
// and the garage. Each step acts once and then waits until its check holds;
// a step whose check does not hold in time fails the tour.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class InputSystem;
class World;
namespace ui {
class EventSystem;
}
}  // namespace engine

class AutoplayTour {
public:
    AutoplayTour(engine::World& world, engine::InputSystem& input, engine::ui::EventSystem& ui);

    // Called once a frame before the world runs it.
    void Advance();
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }

private:
    struct Step {
        Step(std::string n, std::function<void()> a, std::function<bool()> d,
             std::function<std::string()> w, float t = 20, std::function<void()> each = nullptr)
            : name(std::move(n)),
              act(std::move(a)),
              done(std::move(d)),
              why(std::move(w)),
              timeout(t),
              eachFrame(std::move(each)) {}
        std::string name;
        std::function<void()> act;         // once, when the step begins
        std::function<bool()> done;        // every frame until true
        std::function<std::string()> why;  // what was wrong, when it times out
        float timeout;                     // unscaled seconds
        std::function<void()> eachFrame;   // while waiting (steering, walking)
    };
    void buildSteps();
    void walkTowards(const std::string& targetName, bool away = false);
    void hold(const char* key, bool down);

    engine::World& world_;
    engine::InputSystem& input_;
    engine::ui::EventSystem& ui_;
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
    double stepStart_ = 0;
    std::vector<std::string> held_;
};
