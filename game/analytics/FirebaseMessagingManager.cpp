/*
 * Handles topic changes and incoming push messages. Subscribe and Unsubscribe both go through
 * ChangeTopic, which queues itself until the services are ready and later raises one of four
 * class-level events on the main thread; the handlers installed in Awake then save or log the
 * outcome. Tokens and messages take the same way from the SDK's callbacks to the main thread. An
 * opened message must pass the sender, store and address checks in turn before it sets pendingURL
 * and quits the game, and OnApplicationQuit then opens the address.
 */
#include "game/analytics/FirebaseMessagingManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/MainThreadDispatcher.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/promo/AdvertUrls.h"

// These events do not carry the topic: listeners read it from activeSubscribeTopic or
// activeUnsubscribeTopic, which ChangeTopic sets just before raising them.
ServiceEvent<> FirebaseMessagingManager::OnSubscribeActionComplete;
ServiceEvent<std::string> FirebaseMessagingManager::OnSubscribeActionFailed;
ServiceEvent<> FirebaseMessagingManager::OnUnsubscribeActionComplete;
ServiceEvent<std::string> FirebaseMessagingManager::OnUnsubscribeActionFailed;

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string StateKey(const std::string& topic) {
    return std::string(FirebaseMessagingManager::PREF_MESSAGING_STATE) + topic;
}

// Null when there is no bootstrap or it has no messaging companion; ChangeTopic then skips the
// topic fields but still sends the request and raises the outcome.
FirebaseMessagingManager* BootstrapMessaging() {
    FirebaseManager* bootstrap = FirebaseManager::instance.get();
    return bootstrap ? bootstrap->messagingManager.get() : nullptr;
}

// A topic request: the outcome is raised on the main thread, with the manager's topic of
// that kind set to this request's (a later request may have moved it meanwhile).
void ChangeTopic(const std::string& topic, bool subscribe) {
    // The retry copies the topic, because the caller's string may be gone by the time the queue
    // runs.
    if (!FirebaseMessagingManager::IsFirebaseInitialised(
            [topic, subscribe] { ChangeTopic(topic, subscribe); }))
        return;
    if (FirebaseMessagingManager* manager = BootstrapMessaging())
        (subscribe ? manager->activeSubscribeTopic : manager->activeUnsubscribeTopic) = topic;
    auto done = [topic, subscribe](services::TaskResult result) {
        MainThreadDispatcher::Enqueue([topic, subscribe, result] {
            // With requests for "a" and then "b", the field holds "b" when the answer for "a"
            // arrives. Setting it back to "a" makes the listener save the state under
            // "firebase_messaging_state_a" and not under b's key.
            if (FirebaseMessagingManager* manager = BootstrapMessaging())
                (subscribe ? manager->activeSubscribeTopic : manager->activeUnsubscribeTopic) =
                    topic;
            auto& failed = subscribe ? FirebaseMessagingManager::OnSubscribeActionFailed
                                     : FirebaseMessagingManager::OnUnsubscribeActionFailed;
            auto& complete = subscribe ? FirebaseMessagingManager::OnSubscribeActionComplete
                                       : FirebaseMessagingManager::OnUnsubscribeActionComplete;
            switch (result.status) {
                case services::TaskStatus::Canceled:
                    failed.Invoke("Cancelled");
                    break;
                case services::TaskStatus::Faulted:
                    failed.Invoke("Failed with error: " + result.error);
                    break;
                case services::TaskStatus::RanToCompletion:
                    complete.Invoke();
                    break;
            }
        });
    };
    if (subscribe)
        services::Messaging::SubscribeAsync(topic, done);
    else
        services::Messaging::UnsubscribeAsync(topic, done);
}

}  // namespace

void FirebaseMessagingManager::ResetClassState() {
    OnSubscribeActionComplete.Clear();
    OnSubscribeActionFailed.Clear();
    OnUnsubscribeActionComplete.Clear();
    OnUnsubscribeActionFailed.Clear();
}

void FirebaseMessagingManager::Subscribe(const std::string& topic) {
    ChangeTopic(topic, true);
}

void FirebaseMessagingManager::Unsubscribe(const std::string& topic) {
    ChangeTopic(topic, false);
}

// Reads the saved outcome, not the service, so a request still under way or one that failed leaves
// the earlier answer standing.
bool FirebaseMessagingManager::IsSubscribed(const std::string& topic) {
    return engine::PlayerPrefs::GetInt(StateKey(topic), 1) == 1;
}

// On false the caller must return at once: the action does the work later, and carrying on would
// do it twice.
bool FirebaseMessagingManager::IsFirebaseInitialised(std::function<void()> action) {
    if (FirebaseManager::IsInitialised()) return true;
    FirebaseManager::AddToInitialiseQueue(std::move(action));
    return false;
}

void FirebaseMessagingManager::Awake() {
    // Hosts set in the scene replace the store hosts entirely; the two lists are not merged.
    if (allowedUrlHosts.empty()) allowedUrlHosts = promo::StoreHosts();
    engine::Ref<FirebaseMessagingManager> self(this);
    initialisedSubscription_ = FirebaseManager::OnFirebaseInitialised.Subscribe([self] {
        if (self) self->OnServicesReady();
    });
    // Written only when no value exists, so a 0 saved by an earlier unsubscribe from "main"
    // survives a restart.
    if (!engine::PlayerPrefs::HasKey(StateKey("main")))
        engine::PlayerPrefs::SetInt(StateKey("main"), 1);
    // Only the two success handlers write the setting; the failure handlers report the error and
    // leave the saved state alone.
    eventSubscriptions_[0] = OnSubscribeActionComplete.Subscribe([self] {
        if (!self) return;
        engine::PlayerPrefs::SetInt(StateKey(self->activeSubscribeTopic), 1);
        engine::Debug::Log("Subscribed to topic: " + self->activeSubscribeTopic);
    });
    eventSubscriptions_[1] = OnSubscribeActionFailed.Subscribe([self](const std::string& error) {
        if (!self) return;
        engine::Debug::LogError("Failed to subscribe to topic: " + self->activeSubscribeTopic +
                                " - Error: " + error);
        FirebaseAnalyticsManager::LogError("Subscribe - " + error);
    });
    eventSubscriptions_[2] = OnUnsubscribeActionComplete.Subscribe([self] {
        if (!self) return;
        engine::PlayerPrefs::SetInt(StateKey(self->activeUnsubscribeTopic), 0);
        engine::Debug::Log("Unsubscribed from topic: " + self->activeUnsubscribeTopic);
    });
    eventSubscriptions_[3] = OnUnsubscribeActionFailed.Subscribe([self](const std::string& error) {
        if (!self) return;
        engine::Debug::LogError("Failed to unsubscribe from topic: " +
                                self->activeUnsubscribeTopic + " - Error: " + error);
        FirebaseAnalyticsManager::LogError("Unsubscribe - " + error);
    });
}

// The class-level events outlive this component, so its handlers are taken off. The indexes must
// match the order used in Awake: subscribe done, subscribe failed, unsubscribe done, unsubscribe
// failed.
void FirebaseMessagingManager::OnDestroy() {
    FirebaseManager::OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
    OnSubscribeActionComplete.Unsubscribe(eventSubscriptions_[0]);
    OnSubscribeActionFailed.Unsubscribe(eventSubscriptions_[1]);
    OnUnsubscribeActionComplete.Unsubscribe(eventSubscriptions_[2]);
    OnUnsubscribeActionFailed.Unsubscribe(eventSubscriptions_[3]);
}

void FirebaseMessagingManager::OnServicesReady() {
    engine::Ref<FirebaseMessagingManager> self(this);
    // The token is captured by value, since the reference need not outlive the callback, while the
    // queued step runs later. The Ref is tested there because the component may be destroyed in
    // between; messages are handled the same way.
    services::Messaging::SetTokenReceivedHandler([self](const std::string& token) {
        MainThreadDispatcher::Enqueue([self, token] {
            if (self) self->OnTokenReceived(token);
        });
    });
    services::Messaging::SetMessageReceivedHandler([self](const services::MessagingMessage& m) {
        MainThreadDispatcher::Enqueue([self, m] {
            if (self) self->OnMessageReceived(m);
        });
    });
    FirebaseManager::OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
}

void FirebaseMessagingManager::OnTokenReceived(const std::string& token) {
    // The token identifies this device to the push service: it stays out of the log.
    engine::Debug::Log("Received a registration token");
    registrationToken = token;
}

bool FirebaseMessagingManager::IsProjectSender(const std::string& from) const {
    // The test for an empty setting keeps a blank projectSenderId from matching a message whose
    // sender is blank too.
    if (!projectSenderId.empty() && from == projectSenderId) return true;
    // Topic messages name the topic instead; only this project can send to its topics.
    const std::string topics = "/topics/";
    if (!from.starts_with(topics)) return false;
    // "/topics/main" gives "main", which passes while its saved state is 1 or missing; once an
    // unsubscribe has completed, the state is 0 and such messages are ignored.
    std::string topic = from.substr(topics.size());
    return services::Messaging::IsValidTopic(topic) && IsSubscribed(topic);
}

bool FirebaseMessagingManager::IsOpenableUrl(const std::string& url) const {
    return url.starts_with("https://") && promo::IsOpenableStoreUrl(url, allowedUrlHosts);
}

void FirebaseMessagingManager::OnMessageReceived(const services::MessagingMessage& message) {
    engine::Debug::Log("Received message from " + message.from);
    if (!IsProjectSender(message.from)) {
        engine::Debug::LogWarning("Message is not from this project's sender, ignoring..");
        return;
    }
    if (!message.notificationOpened) {
        engine::Debug::Log("Message wasn't opened via system tray.. ignoring");
        return;
    }
    engine::Debug::Log("Message was opened via system tray!");
    auto store = message.data.find("store");
    const std::string target = store == message.data.end() ? "" : Lower(store->second);
    // Case is ignored, so "ALL" reaches every store. A message without a "store" entry yields an
    // empty target and is refused, even if the active store's name were empty.
    bool targeted =
        target == "all" ||
        (!target.empty() && target == Lower(CrossPlatformManager::GetActiveStoreName()));
    if (!targeted) {
        engine::Debug::Log("Message not targeting this store, ignoring..");
        return;
    }
    auto url = message.data.find("url");
    if (url == message.data.end()) {
        engine::Debug::Log("Message didn't have url data set!");
        engine::Debug::Log("Dumping the data dictionary:");
        // Keys only: the values are the sender's, and may carry what the log must not keep.
        for (const auto& entry : message.data)
            engine::Debug::Log("Data dump: KEY[" + entry.first + "]");
        return;
    }
    if (!IsOpenableUrl(url->second)) {
        engine::Debug::LogWarning(
            "Message url is not an https address on an allowed host, ignoring..");
        return;
    }
    if (ClickLockManager* lock = ClickLockManager::Instance.get())
        lock->ShowClickLock("Launching App Store", true, true, false, false, false);
    pendingURL = url->second;
    engine::Debug::Log("Message opening url: " + pendingURL);
    // Must be set before Quit: OnApplicationQuit opens the address only when this flag is up, so a
    // quit for another reason opens nothing.
    openUrlOnQuit_ = true;
    engine::Application::Quit();
}

void FirebaseMessagingManager::OnApplicationQuit() {
    if (!openUrlOnQuit_) return;
    // Lowered first so that a repeated quit callback does not open the page again.
    openUrlOnQuit_ = false;
    OpenPendingURL();
}

// Does nothing while no address is pending. pendingURL is kept afterwards, so a second direct call
// opens the same page again.
void FirebaseMessagingManager::OpenPendingURL() {
    if (!pendingURL.empty()) engine::Application::OpenURL(pendingURL);
}
