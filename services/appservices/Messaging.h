#pragma once
// The push-messaging service: a registration token, topics, and messages that
// arrive (DeliverMessage is how a push reaches the desktop; one that comes
// before the app registered its handler waits for it). Handlers and task
// answers run on the SDK's worker thread. Topic requests are kept in the event
// store (kind "topic_subscribe", "topic_unsubscribe"); the token never is.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services {

struct MessagingMessage {
    std::string from;
    bool notificationOpened = false;
    std::map<std::string, std::string> data;
};

enum class TaskStatus { RanToCompletion, Canceled, Faulted };

struct TaskResult {
    TaskStatus status = TaskStatus::RanToCompletion;
    std::string error;  // the exception text of a faulted task
};

class Messaging {
public:
    static constexpr const char* kTokenFileName = "messaging_token";

    // Registering a token handler makes the service hand it the token.
    static void SetTokenReceivedHandler(std::function<void(const std::string& token)> handler);
    static void SetMessageReceivedHandler(std::function<void(const MessagingMessage&)> handler);
    static void SubscribeAsync(std::string topic, std::function<void(TaskResult)> done);
    static void UnsubscribeAsync(std::string topic, std::function<void(TaskResult)> done);
    static void DeliverMessage(MessagingMessage message);
    static std::vector<std::string> Topics();
    // Topic names as the service accepts them: 1 to 900 of [a-zA-Z0-9-_.~%].
    static bool IsValidTopic(const std::string& topic);
};

}  // namespace services
