#pragma once
// What the push-messaging stand-in keeps for the run (inside AppServices).
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "services/appservices/Messaging.h"

namespace services {

struct MessagingState {
    std::mutex mutex;
    std::function<void(const std::string&)> tokenHandler;
    std::function<void(const MessagingMessage&)> messageHandler;
    std::set<std::string> topics;
    // Messages that came before the app listened: handed over when it does, as a device
    // keeps the message that opened the app.
    std::vector<MessagingMessage> undelivered;
};

}  // namespace services
