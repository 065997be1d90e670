#pragma once
// The push-messaging companion of the service bootstrap. For now it does what
// the start-up needs: it is created with the bootstrap, marks the "main" topic
// as subscribed, waits for the services and then registers with the service
// for the registration token and incoming messages.
#include <string>

#include "engine/core/Component.h"
#include "services/appservices/Messaging.h"

class FirebaseMessagingManager : public engine::Component {
public:
    static constexpr const char* PREF_MESSAGING_STATE = "firebase_messaging_state_";

    std::string registrationToken;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnServicesReady();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const services::MessagingMessage& message);

    int initialisedSubscription_ = 0;
};
