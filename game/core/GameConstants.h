#pragma once
// The numbers the game is built around, named once (as Keys.h names the saved
// keys): the pace of play, the car indices and the scenes by build index. The
// scene builders and car assemblies of content/ use them too.

// The time scale of normal play: every way back to driving sets it, a pause sets 0.
namespace Play {
inline constexpr float kPace = 1.25f;
}  // namespace Play

// Car indices: "car0" .. "car16". 0..15 are ordinary cars (painted and
// customised in the garage); 16 and above are unique vehicles.
namespace Cars {
inline constexpr int kCount = 17;
inline constexpr int kLastOrdinary = 15;
inline constexpr int kUnique = 16;  // stands on a raised spawn: it starts 1 m up
inline constexpr bool IsUnique(int car) {
    return car > kLastOrdinary;
}
}  // namespace Cars

// Scenes by build index.
namespace SceneIndex {
inline constexpr int kStart = 0;      // the persistent object of the run
inline constexpr int kLoading = 1;    // the loading screen on the way to the menu
inline constexpr int kOpenWorld = 2;  // free ride, every carousel level, the story start
inline constexpr int kMap1 = 3;       // the first map button
inline constexpr int kMenu = 4;       // the menu and garage ("Garages")
inline constexpr int kMap2 = 5;       // the second map button
inline constexpr int kMap3 = 6;       // the third map button
inline constexpr int kLastMap = 8;    // next level from here goes back to the open world

// The scene carousel level `level` (1 for the first card) plays in: the order of
// the next-level chain (2, 3, 5, 6, 7, 8, then 2 again), so a level has one scene,
// and one set of records, however it is reached.
inline constexpr int OfLevel(int level) {
    constexpr int kDriveScenes[] = {kOpenWorld, kMap1, kMap2, kMap3, kMap3 + 1, kLastMap};
    constexpr int kCount = sizeof kDriveScenes / sizeof kDriveScenes[0];
    int card = (level < 1 ? 1 : level) - 1;
    return kDriveScenes[card % kCount];
}
}  // namespace SceneIndex
