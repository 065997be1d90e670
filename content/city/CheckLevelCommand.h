#pragma once
// `citydrive --check-level`: validates the city's level data and prints what
// is wrong, or one line with the counts when it is sound.
#include <string>

namespace city {

// The generated city, checked as it would be stored (through its JSON).
// 0 only when the data is sound.
int RunCheckLevelCommand();
// A level file a person edited.
int RunCheckLevelCommand(const std::string& levelJsonPath);

}  // namespace city
