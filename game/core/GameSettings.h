#pragma once
// Addresses and identifiers the game is configured with rather than built around.
namespace GameSettings {

inline constexpr const char* storePage =
    "https://play.google.com/store/apps/details?id=com.quarto.citydrive";
inline constexpr const char* moreGamesPage =
    "https://play.google.com/store/apps/developer?id=Quarto+Games";

}  // namespace GameSettings
