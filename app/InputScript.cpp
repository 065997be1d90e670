/*
 * Turns the text of an input script into events sorted by time. Parse cuts the text into lines and
 * words, and ParseEvent reads the seconds and passes the words on to the key, tap or swipe parser.
 * The helpers throw a LineError from whatever depth they notice a mistake, and Parse turns the
 * first one into an error text with its line number and returns no events. Words are views into
 * the caller's text, while names are joined into strings of their own.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace {

using engine::ui::Canvas;

using Words = std::vector<std::string_view>;

// Holds the message without a line number, which the helpers do not know; Parse puts it in front.
struct LineError {
    std::string what;
};

// The words point into the given line, so they are valid as long as its text is.
Words SplitWords(std::string_view line) {
    Words words;
    std::size_t i = 0;
    // isspace is undefined for negative values, so each char is made unsigned first; bytes above
    // 127 could be negative otherwise.
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Blanks at the end of the line leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Puts exactly one blank between words, so "left   shift" in a script still gives the key "left
// shift".
std::string Join(Words::const_iterator begin, Words::const_iterator end) {
    std::string out;
    for (auto it = begin; it != end; ++it) {
        if (!out.empty()) out += ' ';
        out.append(*it);
    }
    return out;
}

// The whole word must be a finite number: "12px" fails because characters are left over, "1e400"
// because it is out of range. from_chars takes no leading plus sign, so "+5" fails too.
std::optional<double> ToNumber(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Written as a number, even one that is too large or not finite ("1e400", "inf"): a tap
// of such words is a point, and a malformed one, not an object's name.
bool LooksNumeric(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return end == word.data() + word.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}

double NumberOrThrow(std::string_view word, const char* what) {
    std::optional<double> value = ToNumber(word);
    if (!value) throw LineError{std::string(what) + " '" + std::string(word) + "' is not a number"};
    return *value;
}

// A script point (top-left origin, y down) as the engine's canvas point (y up); a
// point outside the reference canvas is malformed.
engine::Vec2 CanvasPoint(std::string_view xWord, std::string_view yWord, const char* xName,
                         const char* yName) {
    double x = NumberOrThrow(xWord, xName);
    double y = NumberOrThrow(yWord, yName);
    // The edges themselves are allowed. The comparison uses the script's own coordinates, before y
    // is turned over.
    if (x < 0 || x > Canvas::kReferenceWidth || y < 0 || y > Canvas::kReferenceHeight)
        throw LineError{"the point " + std::string(xWord) + " " + std::string(yWord) +
                        " is outside the canvas (0..1280, 0..720)"};
    // On the 720 high canvas a script y of 100 becomes 620.
    return {float(x), float(Canvas::kReferenceHeight - y)};
}

void ExpectCount(const Words& words, std::size_t count, const char* usage) {
    if (words.size() < count) throw LineError{std::string("missing fields, expected ") + usage};
    if (words.size() > count) throw LineError{std::string("extra fields, expected ") + usage};
}

// The words are seconds, "key", "down" or "up", then the name. The name takes all remaining words,
// so it may contain blanks, and the check passed in decides whether such a key exists.
void ParseKey(const Words& w, InputEvent& e, InputScript::KeyNameCheck isKeyName) {
    if (w.size() < 3 || (w[2] != "down" && w[2] != "up"))
        throw LineError{"key needs 'down' or 'up'"};
    if (w.size() < 4)
        throw LineError{"missing fields, expected key " + std::string(w[2]) + " <name>"};
    e.kind = w[2] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.name = Join(w.begin() + 3, w.end());
    if (!isKeyName(e.name))
        throw LineError{"unknown key '" + e.name +
                        "' (keys are named as \"a\", \"space\", \"left shift\")"};
}

// "tap 640 360" is a point, while "tap Level 3" is a name because one word is no number. "tap 640"
// is numeric and so fails for a missing field; an object whose name is made of numbers alone
// cannot be tapped by name.
void ParseTap(const Words& w, InputEvent& e) {
    if (w.size() < 3) throw LineError{"missing fields, expected tap <object name> or tap <x> <y>"};
    bool allNumbers = std::all_of(w.begin() + 2, w.end(), LooksNumeric);
    if (!allNumbers) {
        e.kind = InputEvent::Kind::TapName;
        e.name = Join(w.begin() + 2, w.end());
        return;
    }
    ExpectCount(w, 4, "tap <x> <y>");
    e.kind = InputEvent::Kind::TapPoint;
    e.from = CanvasPoint(w[2], w[3], "x", "y");
}

void ParseSwipe(const Words& w, InputEvent& e) {
    // The count of 7 includes the seconds and the word "swipe" itself.
    ExpectCount(w, 7, "swipe <x1> <y1> <x2> <y2> <duration>");
    e.kind = InputEvent::Kind::Swipe;
    e.from = CanvasPoint(w[2], w[3], "x1", "y1");
    e.to = CanvasPoint(w[4], w[5], "x2", "y2");
    e.duration = NumberOrThrow(w[6], "duration");
    // A duration of 0 is accepted.
    if (e.duration < 0) throw LineError{"negative swipe duration " + std::string(w[6])};
}

// Needs at least one word, which Parse ensures by skipping empty lines. The seconds are checked
// first, so a line with several mistakes reports that one.
InputEvent ParseEvent(const Words& w, InputScript::KeyNameCheck isKeyName) {
    InputEvent e;
    e.time = NumberOrThrow(w[0], "seconds");
    if (e.time < 0) throw LineError{"negative seconds " + std::string(w[0])};
    if (w.size() < 2) throw LineError{"missing the event after the seconds"};
    if (w[1] == "key") {
        ParseKey(w, e, isKeyName);
    } else if (w[1] == "tap") {
        ParseTap(w, e);
    } else if (w[1] == "swipe") {
        ParseSwipe(w, e);
    } else {
        throw LineError{"unknown event '" + std::string(w[1]) + "'"};
    }
    return e;
}

}  // namespace

namespace InputScript {

std::optional<std::vector<InputEvent>> Parse(std::string_view text, std::string& error,
                                             KeyNameCheck isKeyName) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<InputEvent> events;
    int lineNumber = 0;
    // The second condition lets an empty text through once, which gives an empty list and not an
    // error. A newline at the end of the text adds no further line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Without a '#' find returns npos and the whole line stays. A '#' starts a comment
        // wherever it stands, so names cannot contain one.
        line = line.substr(0, line.find('#'));
        Words words = SplitWords(line);
        // Blank and comment lines are skipped but were counted above, so error messages match the
        // line numbers in an editor.
        if (words.empty()) continue;
        try {
            InputEvent e = ParseEvent(words, isKeyName);
            e.line = lineNumber;
            events.push_back(std::move(e));
        } catch (const LineError& bad) {
            error = "line " + std::to_string(lineNumber) + ": " + bad.what;
            return std::nullopt;
        }
    }
    // The script need not be in time order. The stable sort keeps events with equal seconds in the
    // order they were written, so a key down and its up at the same second are not swapped.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return events;
}

}  // namespace InputScript
