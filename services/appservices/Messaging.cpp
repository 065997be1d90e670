/*
 * Keeps the handlers, topics and waiting messages in the messaging state of the running
 * AppServices, guarded by that state's mutex. The public calls post their work to its worker,
 * where handlers and answers are called with the mutex released. When the services are not
 * running, topic requests still answer, with a fault on the caller's thread, while the other calls
 * do nothing or return an empty list.
 */
#include "services/appservices/Messaging.h"

#include <cctype>

#include "engine/store/DataFolder.h"
#include "services/appservices/AppServices.h"
#include "services/appservices/RandomId.h"

namespace services {
namespace {

std::string StoredToken(const std::string& dataDir) {
    engine::DataFolder folder(dataDir);
    std::string token = folder.ReadText(Messaging::kTokenFileName).value_or("");
    // A missing file and an empty one both end up here; otherwise the stored token is handed out
    // again.
    if (token.empty()) {
        token = RandomId(152);
        folder.WriteText(Messaging::kTokenFileName, token);
    }
    return token;
}

constexpr const char* kNotRunning = "the app services are not started";

void ChangeTopic(std::string topic, bool subscribe, std::function<void(TaskResult)> done) {
    AppServices* services = AppServices::Running();
    if (!services) {
        if (done) done({TaskStatus::Faulted, kNotRunning});
        return;
    }
    services->worker().Post(
        [services, topic = std::move(topic), subscribe, done = std::move(done)] {
            TaskResult result;
            if (!Messaging::IsValidTopic(topic)) {
                result = {TaskStatus::Faulted, "Invalid topic name: " + topic};
            } else {
                {
                    // The lock covers only the set. The mutex is not recursive, so `done` could
                    // not call Topics() if it were still held.
                    std::lock_guard lock(services->messaging.mutex);
                    // Subscribing twice or leaving a topic that was not joined changes nothing in
                    // the set, yet is recorded and answered as completed.
                    if (subscribe)
                        services->messaging.topics.insert(topic);
                    else
                        services->messaging.topics.erase(topic);
                }
                AppServices::Record(Collection::Always,
                                    subscribe ? "topic_subscribe" : "topic_unsubscribe", topic);
            }
            if (done) done(result);
        });
}

}  // namespace

void Messaging::SetTokenReceivedHandler(std::function<void(const std::string&)> handler) {
    AppServices* services = AppServices::Running();
    if (!services) return;
    {
        std::lock_guard lock(services->messaging.mutex);
        services->messaging.tokenHandler = handler;
    }
    if (!handler) return;
    // The task keeps its own copy of the handler, so replacing the handler before the task runs
    // does not change who gets this token.
    services->worker().Post([services, handler] {
        handler(StoredToken(services->dataDir()));
        AppServices::Record(Collection::Always, "messaging_token", "received");
    });
}

void Messaging::SetMessageReceivedHandler(std::function<void(const MessagingMessage&)> handler) {
    AppServices* services = AppServices::Running();
    if (!services) return;
    std::vector<MessagingMessage> waiting;
    {
        // Storing the handler and taking the backlog must happen under one lock. DeliverMessage
        // checks for a handler and queues under the same lock, so a message either lands in the
        // backlog taken here or finds the new handler. A null handler leaves the backlog waiting.
        std::lock_guard lock(services->messaging.mutex);
        services->messaging.messageHandler = handler;
        if (handler) waiting.swap(services->messaging.undelivered);
    }
    if (waiting.empty()) return;
    services->worker().Post([handler, waiting = std::move(waiting)] {
        for (const MessagingMessage& message : waiting) handler(message);
    });
}

void Messaging::SubscribeAsync(std::string topic, std::function<void(TaskResult)> done) {
    ChangeTopic(std::move(topic), true, std::move(done));
}

void Messaging::UnsubscribeAsync(std::string topic, std::function<void(TaskResult)> done) {
    ChangeTopic(std::move(topic), false, std::move(done));
}

void Messaging::DeliverMessage(MessagingMessage message) {
    AppServices* services = AppServices::Running();
    if (!services) return;
    services->worker().Post([services, message = std::move(message)]() mutable {
        std::function<void(const MessagingMessage&)> handler;
        {
            std::lock_guard lock(services->messaging.mutex);
            // Copied so that it can be called after the lock is released; a handler may then
            // register another one without a deadlock.
            handler = services->messaging.messageHandler;
            if (!handler) {
                services->messaging.undelivered.push_back(std::move(message));
                return;
            }
        }
        handler(message);
    });
}

std::vector<std::string> Messaging::Topics() {
    AppServices* services = AppServices::Running();
    if (!services) return {};
    std::lock_guard lock(services->messaging.mutex);
    return {services->messaging.topics.begin(), services->messaging.topics.end()};
}

bool Messaging::IsValidTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > 900) return false;
    for (char c : topic) {
        // The cast matters: isalnum is undefined for negative values, which bytes above 127 can be
        // where char is signed. "news-eu" passes, while "news/eu" fails at the slash.
        bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                       c == '.' || c == '~' || c == '%';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace services
