#pragma once
// The pictures of the README, made by the program (`--shot NAME` with
// `--screenshot FILE`): the game runs the open world as a player gets it, the
// shot sets its moment up (the car at a ramp, a parked car ahead, the line-up
// of every car), waits for it and ends the run, and the last frame is the picture.
//   lineup  all seventeen cars side by side
//   drive   the car on the road, its shadow under it
//   jump    the car in the air off a ramp
//   crash   the car into a parked car, sparks flying
//   hud     the driving screen at speed over a bright road
#include <string>
#include <vector>

namespace engine {
class InputSystem;
class World;
namespace ui {
class EventSystem;
}
}  // namespace engine

class ShowcaseShot {
public:
    static const std::vector<std::string>& Names();

    ShowcaseShot(std::string name, engine::World& world, engine::InputSystem& input,
                 engine::ui::EventSystem& ui);

    // Called once a frame before the world runs it.
    void Advance();
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }

private:
    void setUp();
    bool moment();  // the picture's moment has come
    void hold(const char* key, bool down);

    std::string name_;
    engine::World& world_;
    engine::InputSystem& input_;
    engine::ui::EventSystem& ui_;
    int phase_ = 0;
    int frames_ = 0;  // in the current phase
    bool finished_ = false;
    bool failed_ = false;
    float airborne_ = 0;  // s in the air (jump), or since the hit (crash)
    bool hit_ = false;
};
