#pragma once
// Device facts of the desktop, from the operating system.
#include <cstdint>
#include <string>

namespace services {

class SystemFacts {
public:
    // Bytes: this process's resident memory; the machine's memory; what is free of it.
    static std::int64_t UsedMemory();
    static std::int64_t TotalMemory();
    static std::int64_t MaxMemory();
    static std::int64_t FreeMemory();
    static std::int64_t MillisecondsSinceBoot();
    // When the data folder was created (the install), in milliseconds since 1970; 0 unknown.
    static std::int64_t InstallTimestamp(const std::string& dataDir);
};

}  // namespace services
