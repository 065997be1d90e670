#pragma once
// One run of the game: the data folder and settings store, the world with its
// systems and scenes, and the frame loop with its timing summary.
#include <memory>

#include "app/Options.h"

class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();
    // Runs until the frame count is reached, the window closes or the game quits.
    int Run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
