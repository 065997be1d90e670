#pragma once
// The app-services app the other services belong to.
#include <string>

namespace services {

struct ServiceApp {
    std::string name = "[DEFAULT]";
    static ServiceApp DefaultInstance() { return ServiceApp{}; }
};

}  // namespace services
