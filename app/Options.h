#pragma once
// The command line of citydrive.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A saved value to set before the run: --prefs-set KEY=int:N|float:X|string:S.
struct PrefSetting {
    std::string key;
    std::variant<int, float, std::string> value;
};

// What the command line asks of this run (the game's own volume panel is `Options`).
struct LaunchOptions {
    bool headless = false;
    int frames = -1;   // -1: run until the window closes
    int scene = -1;    // -1: the launch chain from scene 0
    int district = 0;  // where a drive started with --scene begins (0..5)
    std::string screenshot;
    std::string dataDir;
    bool autoplay = false;
    std::string inputFile;
    // A push message to deliver: {"from": ..., "openedFromTray": ..., "data": {...}}.
    std::string pushFile;
    std::string stateOut;
    bool quiet = false;
    std::optional<unsigned> seed;
    // The cross-promotion server, and the certificate to trust for it (a local server's own).
    std::string promoServer;
    std::string promoCertificate;
    std::vector<PrefSetting> prefsSet;  // in the order given; a later one wins
    std::string shot;  // a README picture to set up (app/ShowcaseShot.h); starts the open world

    // One-shot commands that run instead of the game.
    bool help = false;
    bool events = false;
    bool checkLevel = false;
    bool vehicleTest = false;
    int vehicleTestCar = 0;
    bool vehicleTestHover = false;  // --vehicle-test hover
    // Play a carousel level with the computer at the player's wheel; 0: not asked.
    int raceTestLevel = 0;
    bool stuntTest = false;
    int stuntTestCar = 0;
    int trafficBench = 0;  // vehicles; 0: not asked
    int buildWallsLoop = 0;  // walls along this waypoint loop of the drive; 0: none
    std::string apngIn, apngOut;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseOptions(int argc, char** argv);
// "KEY=int:N", "KEY=float:X" or "KEY=string:S"; an error text when it is not one of them.
std::optional<PrefSetting> ParsePrefSetting(std::string_view text, std::string& error);
const char* UsageText();
