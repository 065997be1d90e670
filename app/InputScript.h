#pragma once
// Timed input read from a text file (--input, and the tour's own script), one
// event a line, seconds in unscaled time from launch:
//
//   <seconds> key down <name>        key names as the input system knows them ("left shift")
//   <seconds> key up <name>
//   <seconds> tap <object name>      the Button or Toggle of the active object with that name
//   <seconds> tap <x> <y>            a point of the canvas
//   <seconds> swipe <x1> <y1> <x2> <y2> <duration>
//
// `#` starts a comment; blank lines are skipped; a UTF-8 byte-order mark at the
// start is skipped. Names run to the end of the line, so they may hold spaces;
// a tap whose words are all numbers is a point and needs exactly two of them.
// Lines need not be in time order: events play sorted by time, lines with the
// same time in file order. A key name the input system does not know, and a
// point outside the canvas, make a line malformed.
//
// Points in a script are read as a person reads a screenshot: the UI's
// 1280 x 720 reference canvas, x from the left, y from the top. Parsed events
// hold them in the engine's own canvas units (origin at the bottom left, y up,
// the units RectTransform lays widgets out in), so a widget's canvasRect says
// where the player taps it at any window size.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TapName, TapPoint, Swipe };

    double time = 0;  // unscaled seconds from launch
    Kind kind = Kind::KeyDown;
    int line = 0;         // where it came from, for reports
    std::string name;     // the key (KeyDown, KeyUp) or the object (TapName)
    engine::Vec2 from;    // TapPoint's point, Swipe's start (engine canvas units, y up)
    engine::Vec2 to;      // Swipe's end
    double duration = 0;  // Swipe's seconds from down to up
};

namespace InputScript {

using KeyNameCheck = bool (*)(std::string_view name);

// True for the names the keyboard gives the input system ("a", "left shift", "[1]").
bool IsKeyName(std::string_view name);

// The events sorted by time, or nothing with `error` set to "line N: <what>"
// for the first malformed line. Key names are checked with IsKeyName.
std::optional<std::vector<InputEvent>> Parse(std::string_view text, std::string& error);
// The same with another check of key names (the fuzz target has no keyboard).
std::optional<std::vector<InputEvent>> Parse(std::string_view text, std::string& error,
                                             KeyNameCheck isKeyName);
// Parse on a file's text; `error` names the file once: "<path>: line N: <what>", or
// "<path>: cannot be read".
std::optional<std::vector<InputEvent>> Load(const std::filesystem::path& path, std::string& error);

}  // namespace InputScript
