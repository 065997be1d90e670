#pragma once
// The command line of citydrive.
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    int frames = -1;  // -1: run until the window closes
    int scene = -1;   // -1: the launch chain from scene 0
    std::string screenshot;
    std::string dataDir;
    bool autoplay = false;
    std::string inputFile;
    std::string stateOut;
    bool quiet = false;
    std::optional<unsigned> seed;
    // The cross-promotion server, and the certificate to trust for it (a local server's own).
    std::string promoServer;
    std::string promoCertificate;
    std::string shot;  // a README picture to set up (app/ShowcaseShot.h); starts the open world

    // One-shot commands that run instead of the game.
    bool help = false;
    bool events = false;
    bool checkLevel = false;
    bool vehicleTest = false;
    int vehicleTestCar = 0;
    int trafficBench = 0;  // vehicles; 0: not asked
    std::string apngIn, apngOut;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseOptions(int argc, char** argv);
const char* UsageText();
