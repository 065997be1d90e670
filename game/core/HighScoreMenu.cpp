#include "game/core/HighScoreMenu.h"

#include <charconv>
#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"

void HighScoreMenu::Awake() {
    if (!text || !engine::PlayerPrefs::HasKey(Keys::highscore)) return;
    // A stored value that is no number is logged and leaves the label as it is.
    constexpr float kMax = std::numeric_limits<float>::max();
    float best = engine::PlayerPrefs::GetFloatInRange(Keys::highscore, -kMax, kMax, 0);
    if (best != 0) text->text = "HIGHSCORE : " + FormatScore(best);
}

std::string HighScoreMenu::FormatScore(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
