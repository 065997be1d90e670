#pragma once
// `citydrive --events`: prints the event store of a data folder as a table
// (time, kind, name, parameters), oldest first.
#include <cstdio>
#include <string>

namespace services {

// Returns the exit code: 0 when the table was printed (also for an empty or absent store),
// 1 when the file could not be read.
int RunEventsCommand(const std::string& dataDir, std::FILE* out = stdout);

}  // namespace services
