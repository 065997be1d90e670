/*
 * Turns the command line into a LaunchOptions value plus one error text, without running anything
 * itself. ParseOptions walks the words once from left to right and hands numbers to parseInt and
 * saved-value settings to ParsePrefSetting, which uses parseFloat as well. Failures travel as text
 * in the result's error, and the first one ends the walk, so a caller has to look at the error
 * before it relies on the options. Names, defaults and help text live in separate places: a new
 * option needs a field in LaunchOptions, a branch in ParseOptions and an entry in UsageText.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "content/racing/RaceLevels.h"
#include "engine/core/Log.h"

namespace {
// True only when the whole text is one decimal int. from_chars stops at the first character it
// can't use, so the end pointer is compared too: "12x" parses as 12 but stops at the x and is
// refused. Empty text, a leading plus or space, and a number too large for int are refused as
// well. After "12x" `out` already holds 12, so callers must go by the return value.
bool parseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool parseFloat(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan" as floats, and the finite check is what keeps them
    // out.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

// Splits at the first '=' and then at the first ':' after it, so the value may hold further colons
// and equals signs: "name=string:a:b" gives key "name", type "string" and value "a:b". A colon
// before the '=' belongs to the key. On failure it returns nothing and fills `error`; on success
// `error` is left alone.
std::optional<PrefSetting> ParsePrefSetting(std::string_view text, std::string& error) {
    std::size_t eq = text.find('=');
    // With no '=' the colon is set to npos as well, so the one test below covers both missing
    // marks. An `eq` of 0 means an empty key.
    std::size_t colon = eq == std::string_view::npos ? eq : text.find(':', eq);
    if (eq == 0 || colon == std::string_view::npos) {
        error = "--prefs-set needs KEY=int:N, KEY=float:X or KEY=string:S, not " +
                engine::PrintableText(text);
        return std::nullopt;
    }
    // The 0 only gives the variant a first value. The chain below replaces it with the alternative
    // that matches the type, and that alternative tells later code which kind of value to store.
    PrefSetting setting{std::string(text.substr(0, eq)), 0};
    std::string_view type = text.substr(eq + 1, colon - eq - 1);
    std::string_view value = text.substr(colon + 1);
    int i = 0;
    float f = 0;
    // Type and value are tested together, so "int:abc" fails here, matches no later branch and
    // lands in the final else, where the type is looked at again to choose the message. A string
    // takes any value, the empty one included.
    if (type == "int" && parseInt(value, i)) {
        setting.value = i;
    } else if (type == "float" && parseFloat(value, f)) {
        setting.value = f;
    } else if (type == "string") {
        setting.value = std::string(value);
    } else {
        error = "--prefs-set " + engine::PrintableText(setting.key) + ": " +
                (type == "int" || type == "float"
                     ? "not a " + std::string(type == "int" ? "whole number" : "finite number") +
                           ": " + engine::PrintableText(value)
                     : "the type is int, float or string, not " + engine::PrintableText(type));
        return std::nullopt;
    }
    return setting;
}

// One string literal, joined from the pieces, so the pointer stays valid for the whole run and
// must not be freed.
const char* UsageText() {
    return "usage: citydrive [options]\n"
           "  --headless             run without a window\n"
           "  --frames N             stop after N frames and print a timing summary\n"
           "  --scene N              start in scene N (after the start-up of scene 0)\n"
           "  --district N           a drive started with --scene begins in district N (0..5)\n"
           "  --screenshot FILE      write the last frame as a PNG\n"
           "  --data-dir DIR         persistent data folder (default: $CITYDRIVE_DATA_DIR,\n"
           "                         else $XDG_DATA_HOME/citydrive, else "
           "~/.local/share/citydrive)\n"
           "  --autoplay             play the scripted tour through the menus and a drive\n"
           "  --input FILE           play timed input from FILE\n"
           "  --push FILE            deliver the push message in FILE once the services are ready\n"
           "  --state-out FILE       write the final game state as JSON when the program ends\n"
           "  --seed N               seed the game's random numbers\n"
           "  --promo-server URL     the cross-promotion server (https; ./run starts a local one)\n"
           "  --promo-ca FILE        trust this certificate for the cross-promotion server\n"
           "  --prefs-set KEY=int:N|float:X|string:S\n"
           "                         set a saved value before the run (repeatable)\n"
           "  --shot NAME            set up a README picture in the open world and end the run\n"
           "                         (lineup, drive, jump, crash, hud; with --screenshot)\n"
           "  --quiet                do not echo the log to stderr\n"
           "  --events               print the stored analytics events and exit\n"
           "  --apng-frames IN DIR   write every frame of the animated PNG IN into DIR and exit\n"
           "  --vehicle-test [CAR|hover]\n"
           "                         drive a car (or the hover car) on the test strip and print "
           "its figures\n"
           "  --race-test [LEVEL]    play carousel level LEVEL (default 1) with the computer\n"
           "                         driving the player's car, print the result and save it\n"
           "  --stunt-test [CAR]     jump a car off a ramp, flip it with a swipe, print the "
           "tricks\n"
           "  --traffic-bench N      simulate N lane vehicles for 30 s and print the traffic's "
           "cost\n"
           "  --build-walls LOOP     in the drive, build walls along waypoint loop LOOP (1..6)\n"
           "  --check-level          validate the generated city data and exit\n"
           "  --help                 print this text\n";
}

// Options read before an error keep their values in the result. When an option that holds a single
// value is repeated, the later one replaces the earlier.
ParseResult ParseOptions(int argc, char** argv) {
    ParseResult r;
    LaunchOptions& o = r.options;
    // An empty value is refused too: "--data-dir ''" must not quietly mean the default.
    auto need = [&](int& i, const char* opt) -> const char* {
        // Takes `i` by reference and steps it onto the value, so the loop goes on after it. The
        // value is not checked for a leading dash: "--frames -1" gets -1 here and is then refused
        // by the range test. A null return always comes with r.error set, which is why the
        // branches below simply do nothing on null.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            r.error = std::string(opt) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        std::string_view a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // The parse writes straight into the option, and the bound is tested afterwards. 0
            // frames is accepted; negative numbers are kept for the default, which means no limit.
            if ((v = need(i, "--frames")) && (!parseInt(v, o.frames) || o.frames < 0))
                r.error = "--frames needs a whole number of frames";
        } else if (a == "--scene") {
            if ((v = need(i, "--scene")) && (!parseInt(v, o.scene) || o.scene < 0))
                r.error = "--scene needs a build index";
        } else if (a == "--district") {
            if ((v = need(i, "--district")) &&
                (!parseInt(v, o.district) || o.district < 0 || o.district > 5))
                r.error = "--district needs a district number from 0 to 5";
        } else if (a == "--screenshot") {
            if ((v = need(i, "--screenshot"))) o.screenshot = v;
        } else if (a == "--data-dir") {
            if ((v = need(i, "--data-dir"))) o.dataDir = v;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--input") {
            if ((v = need(i, "--input"))) o.inputFile = v;
        } else if (a == "--push") {
            if ((v = need(i, "--push"))) o.pushFile = v;
        } else if (a == "--state-out") {
            if ((v = need(i, "--state-out"))) o.stateOut = v;
        } else if (a == "--seed") {
            int s = 0;
            // Read as an int, so the largest seed is the largest int, not the largest unsigned.
            // The option is an optional, which keeps a given seed of 0 apart from no seed at all.
            if ((v = need(i, "--seed"))) {
                if (parseInt(v, s) && s >= 0)
                    o.seed = static_cast<unsigned>(s);
                else
                    r.error = "--seed needs a whole number";
            }
        } else if (a == "--promo-server") {
            if ((v = need(i, "--promo-server"))) {
                o.promoServer = v;
                // rfind with position 0 can match only at the very start, so this is a prefix
                // test. It is case-sensitive.
                if (o.promoServer.rfind("https://", 0) != 0)
                    r.error = "--promo-server needs an https address";
            }
        } else if (a == "--promo-ca") {
            if ((v = need(i, "--promo-ca"))) o.promoCertificate = v;
        } else if (a == "--prefs-set") {
            // ParsePrefSetting writes its message directly into r.error, which stops the loop.
            // Settings are appended in order because a later one for the same key has to win.
            if ((v = need(i, "--prefs-set")))
                if (auto setting = ParsePrefSetting(v, r.error)) o.prefsSet.push_back(*setting);
        } else if (a == "--shot") {
            if ((v = need(i, "--shot"))) {
                o.shot = v;
                // Scene 2 is only a fallback. An earlier --scene is kept by this test, and a later
                // one overwrites the 2, so the order of the two options doesn't matter.
                if (o.scene < 0) o.scene = 2;
            }
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--events") {
            o.events = true;
        } else if (a == "--check-level") {
            o.checkLevel = true;
        } else if (a == "--vehicle-test") {
            o.vehicleTest = true;
            // The car is optional: a following number (negative ones too, which the
            // command then reports as out of range) is the car, an option is not.
            int car = 0;
            // The next word is consumed only when it is understood. With "--vehicle-test --quiet"
            // the number parse fails, the word starts with a dash, and the loop reads it as the
            // next option. Parsing goes into a local so that a half-read word such as "3x" never
            // reaches the options.
            if (i + 1 < argc && parseInt(argv[i + 1], car)) {
                o.vehicleTestCar = car;
                ++i;
            } else if (i + 1 < argc && std::string_view(argv[i + 1]) == "hover") {
                o.vehicleTestHover = true;
                ++i;
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                // Anything else without a dash, an empty word included, is an error rather than
                // being skipped.
                r.error = "--vehicle-test takes a car index or hover";
            }
        } else if (a == "--race-test") {
            // Level 1 is set before looking at the next word, so the bare option already asks for
            // a test; 0 in this field means not asked.
            o.raceTestLevel = 1;
            int level = 0;
            if (i + 1 < argc && parseInt(argv[i + 1], level)) {
                ++i;
                // The number is consumed before its range is checked, so "--race-test 0" reports
                // the allowed levels instead of an unknown option.
                if (level < 1 || level > races::kCarouselLevels)
                    r.error = "--race-test takes a level from 1 to " +
                              std::to_string(races::kCarouselLevels);
                else
                    o.raceTestLevel = level;
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                r.error = "--race-test takes a level number";
            }
        } else if (a == "--stunt-test") {
            o.stuntTest = true;
            int car = 0;
            if (i + 1 < argc && parseInt(argv[i + 1], car)) {
                // No range check is made here: any int, negative ones too, is passed on as the
                // car.
                o.stuntTestCar = car;
                ++i;
            } else if (i + 1 < argc && argv[i + 1][0] != '-') {
                r.error = "--stunt-test takes a car index";
            }
        } else if (a == "--traffic-bench") {
            if ((v = need(i, "--traffic-bench")) &&
                (!parseInt(v, o.trafficBench) || o.trafficBench < 1))
                r.error = "--traffic-bench needs a number of vehicles";
        } else if (a == "--build-walls") {
            if ((v = need(i, "--build-walls")) &&
                (!parseInt(v, o.buildWallsLoop) || o.buildWallsLoop < 1))
                r.error = "--build-walls needs a loop number from 1";
        } else if (a == "--apng-frames") {
            // Two values are needed, so the helper for single values is not used. With the option
            // at index 1 and both values given, argc is 4 and i + 2 is 3, which just passes. Both
            // are checked before either is stored.
            if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2]) {
                r.error = "--apng-frames needs an input file and an output folder";
            } else {
                o.apngIn = argv[++i];
                o.apngOut = argv[++i];
            }
        } else {
            r.error = "unknown option: " + engine::PrintableText(a);
        }
    }
    return r;
}
