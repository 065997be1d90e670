#pragma once
// The per-frame input state: keys, mouse, touches, named axes and tilt. The app
// feeds it plain events between frames (the SDL adapter does that for real
// windows, tests call it directly); BeginFrame turns what arrived into this
// frame's state, so "down this frame" lasts exactly one frame.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/AxisDefinition.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    static constexpr int kMouseButtons = 3;

    explicit InputSystem(World& world);

    // --- fed by the app (between frames) ---
    void KeyDown(std::string_view name);
    void KeyUp(std::string_view name);
    void PointerDown(int id, float x, float y);
    void PointerMove(int id, float x, float y);
    void PointerUp(int id, float x, float y);
    // A touch the system took away (e.g. a call came in): reported as Canceled.
    void PointerCancel(int id);
    void MouseMove(float x, float y);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // Real devices with a sensor report it here; without one tilt comes from the keys.
    void SetDeviceAcceleration(std::optional<Vec3> acceleration);
    // Window focus and minimising reach every component's OnApplicationFocus and
    // OnApplicationPause, once per change. Losing focus releases held keys and buttons.
    void SetFocus(bool hasFocus);
    void SetMinimised(bool minimised);
    // The platform warns that memory runs low: the world's low-memory event.
    void ReportLowMemory();

    void BeginFrame() override;

    // --- read by game code (through Input::) ---
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // 0 for an axis nobody defined.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool HasAxis(std::string_view name) const;
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Desktop tilt: x follows the steering keys (left/right arrows, A/D) through the
    // smoothed "Horizontal" axis, y the "Vertical" one; z is -1, a phone lying face up.
    Vec3 acceleration() const;
    bool hasFocus() const { return hasFocus_; }
    bool minimised() const { return minimised_; }
    // Mouse presses also appear as touch 0, as on the original's desktop builds.
    bool simulateTouchWithMouse = true;

    void DefineAxis(AxisDefinition axis);
    void DefineButton(ButtonDefinition button);

private:
    enum class PointerEvent { Down, Move, Up, Cancel };
    struct KeyEvent {
        std::string name;
        bool down;
    };
    struct PointerChange {
        int id;
        PointerEvent kind;
        Vec2 position;
    };
    struct MouseButtonEvent {
        int button;
        bool down;
    };
    struct MouseMoveEvent {
        Vec2 position;
    };
    using Event = std::variant<KeyEvent, PointerChange, MouseButtonEvent, MouseMoveEvent>;

    struct AxisState {
        AxisDefinition definition;
        float value = 0;
        float raw = 0;
    };

    void apply(const KeyEvent& e);
    void apply(const MouseButtonEvent& e);
    void apply(const MouseMoveEvent& e);
    void advanceTouches();
    // Returns false when the event must wait for the next frame.
    bool applyPointer(const PointerChange& e);
    void updateAxes(float dt);
    float rawKeyAxis(const AxisDefinition& axis) const;
    const ButtonDefinition* findButton(std::string_view name) const;
    void releaseEverything();

    World& world_;
    std::vector<Event> pending_;
    std::set<std::string, std::less<>> held_, downThisFrame_, upThisFrame_;
    std::vector<Touch> touches_;
    std::set<int> touchesBegunThisFrame_;
    bool mouseHeld_[kMouseButtons] = {}, mouseDown_[kMouseButtons] = {},
         mouseUp_[kMouseButtons] = {};
    Vec2 mousePosition_, mouseFrameStart_, mouseDelta_;
    // What the feeding side has seen so far, so mouse events turn into touch 0 in order.
    Vec2 feedMousePosition_;
    bool feedMouseTouching_ = false;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::vector<ButtonDefinition> buttons_;
    std::optional<Vec3> deviceAcceleration_;
    bool hasFocus_ = true;
    bool minimised_ = false;
};

}  // namespace engine
