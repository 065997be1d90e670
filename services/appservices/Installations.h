#pragma once
// The installations service: one id per installation, kept in the file
// "installation_id" of the data folder. With "installations_available": false
// in services.json the service is absent (Available() is false).
#include <functional>
#include <string>

namespace services {

class Installations {
public:
    static constexpr const char* kFileName = "installation_id";

    static bool Available();
    // On the SDK's worker thread: the id, or an empty id and the error text.
    static void GetIdAsync(std::function<void(std::string id, std::string error)> done);
};

}  // namespace services
