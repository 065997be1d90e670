#pragma once
// The consent form as the SDK draws it over the whole app. The first page
// tells what the app asks for and offers "Consent", "Do not consent" and
// "Manage options"; the options page has a switch per group of purposes and
// "Confirm choices". Opened as the privacy options, it starts from the stored
// answer and can also be closed without a change. Buttons and switches are
// named (ConsentAccept, ConsentReject, ConsentManage, ConsentConfirm,
// ConsentBack, ConsentClose, and each purpose group's name) so scripted input
// can press them.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/consent/StoredConsent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Toggle;
}

namespace services::consent {

class ConsentFormPage : public engine::Component {
public:
    struct Setup {
        bool privacyOptions = false;
        std::optional<StoredConsent> current;
        std::function<void(std::optional<StoredConsent>)> onClosed;
    };

    static constexpr const char* kObjectName = "ConsentForm";

    static ConsentFormPage* Create(engine::Transform& overlay, Setup setup);

    void Accept();
    void Reject();
    void Manage();
    void Back();
    void Confirm();
    // Only on the privacy options: closes them and keeps the stored answer.
    void Close();

    bool managing() const;

private:
    void Finish(std::optional<StoredConsent> answer);

    Setup setup_;
    bool closed_ = false;
    engine::Ref<engine::GameObject> firstPage_;
    engine::Ref<engine::GameObject> optionsPage_;
    std::vector<engine::Ref<engine::ui::Toggle>> switches_;
};

}  // namespace services::consent
