#pragma once
// The level data as JSON, so it can be read, checked and edited by hand.
// Vectors are [x, y, z], rotations [x, y, z, w]; missing fields take their defaults.
#include <string>

#include "content/city/LevelData.h"

namespace city {

// Compact by default; indented (one space a level) for a person to read.
std::string WriteLevelJson(const LevelData& level, bool indented = false);
// False with a message in error when the text is not level JSON; level is then untouched.
bool ReadLevelJson(const std::string& text, LevelData& level, std::string& error);

bool SaveLevelFile(const LevelData& level, const std::string& path, std::string& error);
bool LoadLevelFile(const std::string& path, LevelData& level, std::string& error);

}  // namespace city
