#pragma once
// What the push-messaging stand-in keeps for the run (inside AppServices).
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "services/appservices/Messaging.h"

namespace services {

struct MessagingState {
    std::mutex mutex;
    std::function<void(const std::string&)> tokenHandler;
    std::function<void(const MessagingMessage&)> messageHandler;
    std::set<std::string> topics;
};

}  // namespace services
