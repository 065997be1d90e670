#pragma once
// The push-messaging companion of the service bootstrap: keeps the device's
// registration token, subscribes to and leaves topics and remembers the outcome
// per topic in the settings store ("firebase_messaging_state_" + topic: 1 in,
// 0 out; a topic never touched counts as in), and reacts to a message the
// player opened from the notification tray. A message from this project's
// sender that targets this store and carries a store page on an allowed https
// host locks the screen, quits the game and opens the page on the way out.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/analytics/ServiceEvent.h"
#include "services/appservices/Messaging.h"

class FirebaseMessagingManager : public engine::Component {
public:
    static constexpr const char* PREF_MESSAGING_STATE = "firebase_messaging_state_";
    // The push project's sender id: what "from" says on the project's own messages.
    static constexpr const char* kProjectSenderId = "704158239016";

    std::string registrationToken;
    static ServiceEvent<> OnSubscribeActionComplete;
    static ServiceEvent<std::string> OnSubscribeActionFailed;
    static ServiceEvent<> OnUnsubscribeActionComplete;
    static ServiceEvent<std::string> OnUnsubscribeActionFailed;
    std::string activeSubscribeTopic, activeUnsubscribeTopic;
    std::string pendingURL;

    // Settings (scene values): whose messages count, and the hosts a message may open.
    std::string projectSenderId = kProjectSenderId;
    std::vector<std::string> allowedUrlHosts;

    static void Subscribe(const std::string& topic);
    static void Unsubscribe(const std::string& topic);
    static bool IsSubscribed(const std::string& topic);
    // True when the services are ready; else `action` waits in the bootstrap's queue.
    static bool IsFirebaseInitialised(std::function<void()> action);
    void OpenPendingURL();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The class-level events back to those of a fresh process (tests start several runs).
    static void ResetClassState();

private:
    void OnServicesReady();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const services::MessagingMessage& message);
    bool IsProjectSender(const std::string& from) const;
    bool IsOpenableUrl(const std::string& url) const;

    int initialisedSubscription_ = 0;
    int eventSubscriptions_[4] = {0, 0, 0, 0};
    bool openUrlOnQuit_ = false;
};
