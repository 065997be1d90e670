/*
 * Builds the consent form out of engine UI objects and turns the user's press into one answer.
 * Create lays out two cards, the second hidden until Manage, and ties the buttons to the page's
 * methods. Accept, Reject, Confirm and Close end in Finish, which destroys the page and hands the
 * answer, or none, to the callback given in the setup.
 */
#include "services/consent/ConsentFormPage.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace services::consent {
namespace {

constexpr engine::Color kBackdrop{0, 0, 0, 0.55f};
constexpr engine::Color kCard{0.97f, 0.97f, 0.98f, 1};
constexpr engine::Color kInk{0.12f, 0.13f, 0.16f, 1};
constexpr engine::Color kPrimary{0.10f, 0.45f, 0.91f, 1};
constexpr engine::Color kSecondary{0.86f, 0.88f, 0.92f, 1};

// Places a widget by its centre, from the centre of its parent (canvas units, y up).
engine::GameObject* Placed(engine::Transform& parent, const std::string& name, engine::Vec2 centre,
                           engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return go;
}

engine::ui::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        engine::Vec2 centre, engine::Vec2 size, int fontSize,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = Placed(parent, name, centre, size)->AddComponent<engine::ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kInk;
    label->alignment = alignment;
    return label;
}

void Button(engine::Transform& parent, const std::string& name, const std::string& text,
            engine::Vec2 centre, engine::Vec2 size, engine::Color color,
            std::function<void()> onClick) {
    engine::GameObject* go = Placed(parent, name, centre, size);
    go->AddComponent<engine::ui::Image>()->color = color;
    go->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
    auto* label = Label(go->transform(), name + "Label", text, {0, 0}, size, 26);
    // Red alone decides the contrast: kPrimary has 0.10 and gets white text, kSecondary has 0.86
    // and keeps the ink.
    label->color = color.r < 0.5f ? engine::Color::white() : kInk;
}

// Makes the whole row the toggle, with a grey track that stays and a blue mark that comes and
// goes. In the 860 wide row the text spans -410 to 230 and the mark 325 to 415, so they don't
// overlap.
engine::ui::Toggle* Switch(engine::Transform& parent, const PurposeGroup& group, float y, bool on) {
    engine::GameObject* row = Placed(parent, group.name, {0, y}, {860, 56});
    row->AddComponent<engine::ui::Image>()->color = {0.92f, 0.93f, 0.95f, 1};
    auto* toggle = row->AddComponent<engine::ui::Toggle>();
    Label(row->transform(), std::string(group.name) + "Label", group.label, {-90, 0}, {640, 56}, 24,
          engine::TextAnchor::MiddleLeft);
    engine::GameObject* track =
        Placed(row->transform(), std::string(group.name) + "Off", {370, 0}, {90, 40});
    track->AddComponent<engine::ui::Image>()->color = {0.70f, 0.72f, 0.76f, 1};
    engine::GameObject* mark =
        Placed(row->transform(), std::string(group.name) + "On", {370, 0}, {90, 40});
    mark->AddComponent<engine::ui::Image>()->color = kPrimary;
    Label(mark->transform(), std::string(group.name) + "OnLabel", "ON", {0, 0}, {90, 40}, 20)
        ->color = engine::Color::white();
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(on);
    // Set by hand so that the mark starts in step with the toggle's value.
    mark->SetActive(on);
    return toggle;
}

}  // namespace

ConsentFormPage* ConsentFormPage::Create(engine::Transform& overlay, Setup setup) {
    engine::GameObject* page = engine::GameObject::Create(kObjectName, &overlay);
    page->AddComponent<engine::ui::RectTransform>()->Stretch();
    // The backdrop takes every tap: nothing under the form can be pressed.
    page->AddComponent<engine::ui::Image>()->color = kBackdrop;
    auto* self = page->AddComponent<ConsentFormPage>();
    // Handlers reach the page through a Ref and test it, so a press that arrives after the page is
    // gone does nothing.
    engine::Ref<ConsentFormPage> ref = self;
    auto call = [ref](void (ConsentFormPage::*handler)()) {
        return [ref, handler] {
            if (ConsentFormPage* p = ref.get()) (p->*handler)();
        };
    };
    const std::string app = engine::Application::identifier();

    engine::GameObject* first = Placed(page->transform(), "ConsentFirstPage", {0, 0}, {980, 600});
    first->AddComponent<engine::ui::Image>()->color = kCard;
    engine::Transform& f = first->transform();
    Label(f, "ConsentTitle", app + " asks for your consent to use your personal data to:", {0, 240},
          {900, 70}, 30);
    std::string purposes;
    for (const PurposeGroup& group : PurposeGroups())
        purposes += "-  " + std::string(group.label) + "\n";
    Label(f, "ConsentPurposes", purposes, {0, 90}, {860, 190}, 24, engine::TextAnchor::MiddleLeft);
    Label(f, "ConsentText",
          "Your personal data will be processed and information from your device (cookies, "
          "unique identifiers and other device data) may be stored by, accessed by and shared "
          "with third-party vendors, or used by this app. You can change your choice at any "
          "time in the privacy settings.",
          {0, -60}, {880, 110}, 20);
    // Centres 290 apart with buttons 260 wide leave a gap of 30 between neighbours.
    Button(f, "ConsentAccept", "Consent", {290, -220}, {260, 70}, kPrimary,
           call(&ConsentFormPage::Accept));
    Button(f, "ConsentReject", "Do not consent", {0, -220}, {260, 70}, kPrimary,
           call(&ConsentFormPage::Reject));
    Button(f, "ConsentManage", "Manage options", {-290, -220}, {260, 70}, kSecondary,
           call(&ConsentFormPage::Manage));
    if (setup.privacyOptions)
        Button(f, "ConsentClose", "X", {450, 260}, {56, 56}, kSecondary,
               call(&ConsentFormPage::Close));
    self->firstPage_ = first;

    engine::GameObject* options =
        Placed(page->transform(), "ConsentOptionsPage", {0, 0}, {980, 600});
    options->AddComponent<engine::ui::Image>()->color = kCard;
    engine::Transform& o = options->transform();
    Label(o, "ConsentOptionsTitle", "Manage your data", {0, 250}, {900, 60}, 32);
    // Five groups at a step of 68 land at 170, 102, 34, -34 and -102. The last row ends at -130,
    // above the buttons, whose top is at -195; a sixth row would end at -198 and run into them.
    float y = 170;
    for (const PurposeGroup& group : PurposeGroups()) {
        // The first purpose stands for its group, because Confirm gives all purposes of a group
        // the same value. A stored file with 3 on and 4 off shows the switch on, and Confirm then
        // turns both on. Without a stored answer every switch starts off.
        bool on = setup.current && setup.current->Purpose(group.purposes.front());
        // Kept in the order of PurposeGroups, as Confirm pairs switches and groups by index.
        self->switches_.emplace_back(Switch(o, group, y, on));
        y -= 68;
    }
    Button(o, "ConsentConfirm", "Confirm choices", {200, -230}, {320, 70}, kPrimary,
           call(&ConsentFormPage::Confirm));
    Button(o, "ConsentBack", "Back", {-200, -230}, {320, 70}, kSecondary,
           call(&ConsentFormPage::Back));
    options->SetActive(false);
    self->optionsPage_ = options;

    // Moved last, since the code above still reads privacyOptions and current from it.
    self->setup_ = std::move(setup);
    return self;
}

bool ConsentFormPage::managing() const {
    return optionsPage_ && optionsPage_->activeSelf();
}

void ConsentFormPage::Accept() {
    Finish(StoredConsent::All(true));
}

void ConsentFormPage::Reject() {
    Finish(StoredConsent::All(false));
}

void ConsentFormPage::Manage() {
    // The cards are just hidden and shown, so the switches keep their positions when the user goes
    // back and returns.
    if (firstPage_) firstPage_->SetActive(false);
    if (optionsPage_) optionsPage_->SetActive(true);
}

void ConsentFormPage::Back() {
    if (optionsPage_) optionsPage_->SetActive(false);
    if (firstPage_) firstPage_->SetActive(true);
}

void ConsentFormPage::Confirm() {
    // Starts from refusal, so a purpose that no group lists stays off, and so does one whose
    // switch no longer exists.
    StoredConsent answer = StoredConsent::All(false);
    const auto& groups = PurposeGroups();
    for (std::size_t i = 0; i < groups.size() && i < switches_.size(); ++i) {
        bool on = switches_[i] && switches_[i]->isOn();
        for (int purpose : groups[i].purposes) answer.SetPurpose(purpose, on);
    }
    Finish(answer);
}

void ConsentFormPage::Close() {
    // A first request can't be closed without an answer; the call is ignored unless the page was
    // opened as the privacy options.
    if (setup_.privacyOptions) Finish(std::nullopt);
}

void ConsentFormPage::Finish(std::optional<StoredConsent> answer) {
    // Lets the first press win, so the callback runs at most once per page.
    if (closed_) return;
    closed_ = true;
    // Taken out of the page before Destroy, so the call below no longer needs any member of it.
    auto onClosed = std::move(setup_.onClosed);
    engine::Destroy(&gameObject());
    if (onClosed) onClosed(std::move(answer));
}

}  // namespace services::consent
