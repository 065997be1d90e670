#pragma once
// Every settings-store key of the game, in one place. Per-item keys are a
// literal prefix followed by the decimal index (and a fixed suffix where one
// is shown); flags are written as 1 and tested by presence.
#include <string>

namespace Keys {

inline constexpr const char* coins = "coins";
inline constexpr const char* update1 = "update1";
inline constexpr const char* stars = "stars";
inline constexpr const char* fuel = "fuel";
inline constexpr const char* w1count = "w1count";
inline constexpr const char* w2count = "w2count";
inline constexpr const char* w3count = "w3count";
inline constexpr const char* w1 = "w1";
inline constexpr const char* w2 = "w2";
inline constexpr const char* w3 = "w3";
inline constexpr const char* randomEquip = "randomEquip";
inline constexpr const char* PLAYERCARSELECT = "PLAYERCARSELECT";
inline constexpr const char* mainCar = "mainCar";
// "Controls" (the on-screen control scheme) belongs to the vehicle controller's
// mobile input, which reads and writes it: engine::RCC_MobileButtons::kControlsKey.
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* skip = "skip";
inline constexpr const char* story = "story";
inline constexpr const char* WriteClick = "WriteClick";
inline constexpr const char* nameFirst = "nameFirst";
inline constexpr const char* playername = "playername";
inline constexpr const char* statsPlayer = "statsPlayer";
inline constexpr const char* statsPlayer1 = "statsPlayer1";
inline constexpr const char* highscore = "highscore";
// The app's own user id for the analytics services (a GUID).
inline constexpr const char* firebase_user_id = "firebase_user_id";
// + topic: 1 subscribed, 0 unsubscribed (absent counts as subscribed).
inline constexpr const char* firebase_messaging_state_ = "firebase_messaging_state_";

inline std::string numbered(const char* prefix, int n, const char* suffix = "") {
    return prefix + std::to_string(n) + suffix;
}

// "w1buy" + item, "w2buy" + item, "w3buy" + item; slot is 1..3.
inline std::string wBuy(int slot, int item) {
    return "w" + std::to_string(slot) + "buy" + std::to_string(item);
}
inline std::string unlockcar(int car) {
    return numbered("unlockcar", car);
}
inline std::string mapn(int district) {
    return numbered("mapn", district);
}
inline std::string levelN(int card) {
    return numbered("levelN", card);
}
inline std::string drift(int scene) {
    return numbered("drift", scene);
}
inline std::string time(int scene) {
    return numbered("time", scene);
}
// The painted body texture of a car (Base64 of a PNG) and its "has a painting" flag. A
// painting is at most the paint canvas, kPaintCanvasSize pixels each way.
inline constexpr int kPaintCanvasSize = 1024;
inline std::string carPaint(int car) {
    return numbered("car", car);
}
inline std::string carPaintSaved(int car) {
    return numbered("car", car, "save");
}
inline std::string discColorR(int car) {
    return numbered("discColor", car, "r");
}
inline std::string discColorG(int car) {
    return numbered("discColor", car, "g");
}
inline std::string discColorB(int car) {
    return numbered("discColor", car, "b");
}
inline std::string discOpen(int rim) {
    return numbered("discOpen", rim);
}
inline std::string playerCarDiscs(int car) {
    return numbered("playerCarDiscs", car);
}
inline std::string spoilerOpen(int spoiler) {
    return numbered("spoilerOpen", spoiler);
}
inline std::string playerCarSpoilers(int car) {
    return numbered("playerCarSpoilers", car);
}

}  // namespace Keys
