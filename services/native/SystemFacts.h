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
    // The machine's name (its host name); empty when the system does not say.
    static std::string DeviceName();
    // This app's id on this machine: 16 lower-case hexadecimal digits made from the machine id
    // and the app id, as the platform gives each app its own; empty without a machine id.
    static std::string AppScopedDeviceId(const std::string& appIdentifier);
};

}  // namespace services
