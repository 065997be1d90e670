#include "game/analytics/FirebaseMessagingManager.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/MainThreadDispatcher.h"

void FirebaseMessagingManager::Awake() {
    engine::Ref<FirebaseMessagingManager> self(this);
    initialisedSubscription_ = FirebaseManager::OnFirebaseInitialised.Subscribe([self] {
        if (self) self->OnServicesReady();
    });
    std::string mainTopic = std::string(PREF_MESSAGING_STATE) + "main";
    if (!engine::PlayerPrefs::HasKey(mainTopic)) engine::PlayerPrefs::SetInt(mainTopic, 1);
}

void FirebaseMessagingManager::OnDestroy() {
    FirebaseManager::OnFirebaseInitialised.Unsubscribe(initialisedSubscription_);
}

void FirebaseMessagingManager::OnServicesReady() {
    engine::Ref<FirebaseMessagingManager> self(this);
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

void FirebaseMessagingManager::OnMessageReceived(const services::MessagingMessage& message) {
    engine::Debug::Log("Received message from " + message.from);
}
