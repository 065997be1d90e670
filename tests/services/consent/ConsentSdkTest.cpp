// The consent SDK stand-in: what the information update answers for each
// setting and debug geography, on which thread and when; the form, its
// answers kept on the device across runs and handed to the ads SDK; and its
// errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "services/ads/ConsentInformation.h"
#include "services/consent/ConsentForm.h"
#include "services/consent/ConsentFormPage.h"
#include "services/consent/ConsentInformation.h"
#include "services/consent/ConsentRuntime.h"
#include "services/consent/StoredConsent.h"
#include "tests/support/TestWorld.h"

namespace consent = services::consent;
namespace ads = services::ads;
using consent::ConsentStatus;
using consent::DebugGeography;
using consent::PrivacyOptionsRequirementStatus;

namespace {

// Fixture for tests that play several runs of the app on one device. The data folder lasts for the
// whole test, while Reset on the runtime drops what the SDK holds in memory, so whatever survives
// a reset was read from the folder.
class ConsentSdkTest : public testing_support::TestWorld {
protected:
    // Both the consent runtime and the ads SDK's consent state are shared by the whole process, so
    // without these resets the answer of one test would leak into the next.
    void SetUp() override {
        TestWorld::SetUp();
        consent::ConsentRuntime::Reset();
        ads::ConsentInformation::Reset();
    }
    void TearDown() override {
        consent::ConsentRuntime::Reset();
        TestWorld::TearDown();
    }
    // services.json's "consent" object; the SDK reads it when it next starts.
    void Settings(const std::string& json) {
        // The argument becomes the value of "consent": {"geography": "eea"} is written as
        // {"consent": {"geography": "eea"}}. The stream closes at the end of the statement, before
        // the reset lets the SDK read the file again. Stored answers are not touched.
        std::ofstream(std::filesystem::path(dataDir().path()) / "services.json")
            << "{\"consent\": " << json << "}";
        consent::ConsentRuntime::Reset();
    }
    // A new run of the app on the same device: the SDK starts again.
    void Restart() { consent::ConsentRuntime::Reset(); }

    // What a callback reported. It is held by shared_ptr and captured by value, so a callback that
    // comes late, or never, cannot write to a variable that is gone.
    struct Answer {
        bool arrived = false;
        // Filled in by Update only, and false in the answers of the form calls.
        bool onSdkThread = false;
        consent::MaybeError error;
    };
    // Starts an update and returns at once. The caller has to run frames or seconds before looking
    // at the answer.
    std::shared_ptr<Answer> Update(consent::ConsentRequestParameters request = {}) {
        auto answer = std::make_shared<Answer>();
        std::thread::id main = std::this_thread::get_id();
        consent::ConsentInformation::Update(request, [answer, main](consent::MaybeError error) {
            // Two conditions: the callback is off the test's thread, and the runtime recognises
            // the current thread as its worker.
            answer->onSdkThread = std::this_thread::get_id() != main &&
                                  consent::ConsentRuntime::Get().OnWorkerThread();
            answer->error = error;
            answer->arrived = true;
        });
        return answer;
    }
    // Twenty frames are enough for an update with the default latency. Tests that set a latency,
    // or no answer at all, call Update and choose their own time.
    std::shared_ptr<Answer> UpdateAndWait(consent::ConsentRequestParameters request = {}) {
        auto answer = Update(request);
        RunFrames(20);
        EXPECT_TRUE(answer->arrived);
        return answer;
    }
    // Loads a form and shows it as soon as it is loaded. A failed load ends here with its error
    // and arrived set. After a good load arrived stays false until the form is closed, so "not
    // arrived" together with a Form() on screen means that the form is waiting for the player.
    std::shared_ptr<Answer> ShowForm() {
        auto shown = std::make_shared<Answer>();
        consent::ConsentForm::Load(
            [shown](std::shared_ptr<consent::ConsentForm> form, consent::MaybeError error) {
                if (!form) {
                    shown->error = error;
                    shown->arrived = true;
                    return;
                }
                form->Show([shown](consent::MaybeError error) {
                    shown->error = error;
                    shown->arrived = true;
                });
            });
        RunFrames(20);
        return shown;
    }
    // Null when no form is on screen, which is how the tests tell that it has closed or never
    // opened.
    static engine::GameObject* Form() {
        return engine::GameObject::Find(consent::ConsentFormPage::kObjectName);
    }
    // Acts as a player's tap on the object with this name: a button is clicked, a toggle is
    // flipped. It returns false when the object is absent, hidden or neither of the two, so a
    // press on a page that is not showing fails the test instead of passing unnoticed.
    static bool Press(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        if (!object || !object->activeInHierarchy()) return false;
        if (auto* button = object->GetComponent<engine::ui::Button>())
            button->onClick.Invoke();
        else if (auto* toggle = object->GetComponent<engine::ui::Toggle>())
            toggle->setIsOn(!toggle->isOn());
        else
            return false;
        return true;
    }
    // Reads the stored answer from disk and not from the running SDK. The text has one character
    // for each purpose, purpose 1 first, with '1' for consent. It is nullopt when no answer can be
    // loaded.
    std::optional<std::string> StoredPurposes() const {
        auto stored = consent::StoredConsent::Load(dataDir().path());
        if (!stored) return std::nullopt;
        return stored->purposeConsents;
    }
};

// The geography takes effect only when the device is listed as a test device, so with simulator
// false the request carries a geography that the update must ignore.
consent::ConsentRequestParameters Debug(DebugGeography geography, bool simulator) {
    consent::ConsentRequestParameters request;
    request.consentDebugSettings.debugGeography = geography;
    if (simulator) request.consentDebugSettings.testDeviceHashedIds = {"SIMULATOR"};
    return request;
}

}  // namespace

TEST_F(ConsentSdkTest, TheUpdateAnswersForTheSettingAndATestDevicesDebugGeography) {
    // One row for each combination of setting and request. Status and privacy are separate
    // results: a regulated US state needs no consent beforehand but must still offer the privacy
    // options.
    struct Case {
        const char* what;
        const char* settings;  // nullptr: no services.json
        consent::ConsentRequestParameters request;
        ConsentStatus status;
        PrivacyOptionsRequirementStatus privacy;
    } cases[] = {
        {"no file",
         nullptr,
         {},
         ConsentStatus::NotRequired,
         PrivacyOptionsRequirementStatus::NotRequired},
        {"in the EEA",
         R"({"geography": "eea"})",
         {},
         ConsentStatus::Required,
         PrivacyOptionsRequirementStatus::Required},
        {"a regulated US state",
         R"({"geography": "regulated_us_state"})",
         {},
         ConsentStatus::NotRequired,
         PrivacyOptionsRequirementStatus::Required},
        {"required anywhere",
         R"({"required": true})",
         {},
         ConsentStatus::Required,
         PrivacyOptionsRequirementStatus::Required},
        {"not required in the EEA",
         R"({"geography": "eea", "required": false})",
         {},
         ConsentStatus::NotRequired,
         PrivacyOptionsRequirementStatus::NotRequired},
        {"the simulator placed in the EEA", nullptr, Debug(DebugGeography::EEA, true),
         ConsentStatus::Required, PrivacyOptionsRequirementStatus::Required},
        {"the debug geography beats the setting", R"({"geography": "eea", "required": false})",
         Debug(DebugGeography::EEA, true), ConsentStatus::Required,
         PrivacyOptionsRequirementStatus::Required},
        {"the simulator placed outside", R"({"geography": "eea"})",
         Debug(DebugGeography::NotEEA, true), ConsentStatus::NotRequired,
         PrivacyOptionsRequirementStatus::NotRequired},
        {"a debug geography for another device", nullptr, Debug(DebugGeography::EEA, false),
         ConsentStatus::NotRequired, PrivacyOptionsRequirementStatus::NotRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case. A case without settings writes none, so it also
        // needs the explicit Restart to forget the old values.
        std::filesystem::remove(std::filesystem::path(dataDir().path()) / "services.json");
        if (c.settings)
            Settings(c.settings);
        else
            Restart();
        // No answer is stored in this test, so the status is unknown until an update has answered.
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        auto answer = UpdateAndWait(c.request);
        EXPECT_FALSE(answer->error);
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), c.status);
        EXPECT_EQ(consent::ConsentInformation::GetPrivacyOptionsRequirementStatus(), c.privacy);
        // Nobody answers a form here, so ads are allowed exactly where no consent is required.
        // Where it is required the status stays Required and both SDKs refuse.
        bool mayRequest = c.status == ConsentStatus::NotRequired;
        EXPECT_EQ(consent::ConsentInformation::CanRequestAds(), mayRequest);
        EXPECT_EQ(ads::ConsentInformation::CanRequestAds(), mayRequest) << "the ads SDK reads it";
    }
}

TEST_F(ConsentSdkTest, TheUpdateAnswersOnTheSdksThreadAfterItsLatency) {
    Settings(R"({"latency_ms": 400})");
    auto answer = Update();
    // 380 ms is short of the 400 ms latency, and the 40 ms added below make 420 ms. The margin on
    // both sides absorbs the length of a frame.
    RunSeconds(0.38f);
    EXPECT_FALSE(answer->arrived);
    EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    RunSeconds(0.04f);
    EXPECT_TRUE(answer->arrived);
    EXPECT_TRUE(answer->onSdkThread);
}

TEST_F(ConsentSdkTest, AFailingUpdateSaysWhyAndLeavesTheStatus) {
    Settings(R"({"geography": "eea", "update_error": {"code": 2, "message": "No internet"}})");
    auto answer = UpdateAndWait();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->errorCode, 2);
    EXPECT_EQ(answer->error->message, "No internet");
    // The geography would have given Required. A failed update must not apply it, so the status
    // stays Unknown and ads stay blocked.
    EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(ads::ConsentInformation::CanRequestAds());
}

TEST_F(ConsentSdkTest, AnUpdateSetNeverToAnswerDoesNot) {
    Settings(R"({"never_answer": true})");
    auto answer = Update();
    // Far longer than any latency used in these tests, so a merely slow answer would have arrived.
    RunSeconds(30);
    EXPECT_FALSE(answer->arrived);
}

// Each answer of the form is kept as the SDK keeps it, read back by the next run and handed
// to the ads SDK; only purposes 1, 3 and 4 together allow personalised adverts.
TEST_F(ConsentSdkTest, AnAnswerIsKeptForTheNextRunAndTellsTheAdsWhetherToPersonalise) {
    // The presses are object names, tapped in order. Purposes is the text expected on disk: the
    // device toggle sets purpose 1, the personalised toggle adds 3 and 4, giving 10110000000, and
    // the basic toggle adds 2, 7 and 9, giving 11000010100. That last one lacks 3 and 4, so
    // adverts are not personalised.
    struct Case {
        const char* what;
        std::vector<std::string> presses;
        std::string purposes;
        bool personalised;
    } cases[] = {
        {"consent", {"ConsentAccept"}, "11111111111", true},
        {"do not consent", {"ConsentReject"}, "00000000000", false},
        {"device and personalised adverts",
         {"ConsentManage", "ConsentPurposeDevice", "ConsentPurposePersonalisedAds",
          "ConsentConfirm"},
         "10110000000",
         true},
        {"basic adverts only",
         {"ConsentManage", "ConsentPurposeDevice", "ConsentPurposeBasicAds", "ConsentConfirm"},
         "11000010100",
         false},
        {"back from the options, then consent",
         {"ConsentManage", "ConsentBack", "ConsentAccept"},
         "11111111111",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the answer of the previous case before Settings restarts the SDK, which would
        // otherwise come up with that answer as Obtained.
        consent::StoredConsent::Clear(dataDir().path());
        Settings(R"({"geography": "eea"})");
        UpdateAndWait();
        auto shown = ShowForm();
        ASSERT_NE(Form(), nullptr);
        EXPECT_FALSE(shown->arrived) << "the form waits for the player";
        // Asserted one by one, because a later press can depend on the page that an earlier one
        // opened.
        for (const std::string& press : c.presses) ASSERT_TRUE(Press(press)) << press;
        // The press decides the answer, and the frames give the form time to disappear and its
        // callback time to run.
        RunFrames(2);
        EXPECT_TRUE(shown->arrived);
        EXPECT_FALSE(shown->error);
        EXPECT_EQ(Form(), nullptr);
        EXPECT_EQ(StoredPurposes(), c.purposes);
        // Obtained means that the player has answered, whichever way. It is the same after a
        // refusal, and only the personalisation choice differs.
        EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Obtained);
        EXPECT_EQ(ads::ConsentInformation::PersonalisedAdsChoice(), c.personalised);

        Restart();
        // Empties the ads SDK as well, so the choice checked below must have been handed over
        // again from the stored answer.
        ads::ConsentInformation::Reset();
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained)
            << "before the next run's update, what was stored";
        EXPECT_EQ(ads::ConsentInformation::PersonalisedAdsChoice(), c.personalised);
        // The geography is still the EEA, where an update without a stored answer gives Required.
        // The stored answer must win over that.
        UpdateAndWait();
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained)
            << "answered once, not asked again";
    }
}

TEST_F(ConsentSdkTest, ResetForgetsTheAnswerSoTheNextUpdateAsksAgain) {
    Settings(R"({"geography": "eea"})");
    UpdateAndWait();
    ShowForm();
    ASSERT_TRUE(Press("ConsentAccept"));
    // Unlike a reset of the runtime, which stands for a new run, this one also deletes the answer
    // on disk and clears it in the ads SDK.
    consent::ConsentInformation::Reset();
    EXPECT_FALSE(StoredPurposes());
    EXPECT_EQ(ads::ConsentInformation::GetConsentStatus(), ads::ConsentStatus::Unknown);
    UpdateAndWait();
    EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentSdkTest, ABrokenStoredAnswerIsLoggedAndTheFormAsksAgain) {
    // Three ways to be broken: text that is not JSON, a purposes text with a character other than
    // 0 and 1, and valid JSON that is an array where an object is needed. From the second pass on,
    // each one overwrites the good answer left by the pass before.
    for (const char* text : {"{not json", R"({"IABTCF_PurposeConsents": "1x1"})", "[]"}) {
        SCOPED_TRACE(text);
        std::ofstream(std::filesystem::path(dataDir().path()) / "consent_prefs.json") << text;
        // Capturing starts before Settings restarts the SDK, so the message is caught whenever the
        // file gets read.
        engine::LogCapture log;
        Settings(R"({"geography": "eea"})");
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_TRUE(log.containsPart("consent_prefs.json"));
        UpdateAndWait();
        EXPECT_EQ(consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
        ShowForm();
        ASSERT_TRUE(Press("ConsentReject"));
        // Read straight after the press with no frame in between: the answer is on disk by the
        // time Press returns.
        EXPECT_EQ(StoredPurposes(), "00000000000") << "the answer replaces the broken file";
    }
}

TEST_F(ConsentSdkTest, FormErrors) {
    // Before the update has answered there is no form to load.
    Settings(R"({"geography": "eea"})");
    // Settings has restarted the SDK and no update was asked for, so loading must fail with an
    // error and not wait for one.
    auto early = ShowForm();
    ASSERT_TRUE(early->arrived);
    ASSERT_TRUE(early->error);
    EXPECT_EQ(early->error->errorCode, consent::FormError::kInvalidOperation);

    // A form that fails to load says why, and nothing is shown.
    Settings(R"({"geography": "eea", "form_error": {"code": 1, "message": "No form"}})");
    // The update itself succeeds here. The configured error belongs to loading the form, and its
    // code and message must arrive unchanged.
    UpdateAndWait();
    auto failed = ShowForm();
    ASSERT_TRUE(failed->error);
    EXPECT_EQ(failed->error->errorCode, 1);
    EXPECT_EQ(failed->error->message, "No form");
    EXPECT_EQ(Form(), nullptr);

    // A loaded form shows once.
    Settings(R"({"geography": "eea"})");
    UpdateAndWait();
    std::shared_ptr<consent::ConsentForm> form;
    // Loads without showing, unlike ShowForm, so that the test keeps the form object and can call
    // Show on it twice.
    consent::ConsentForm::Load([&form](std::shared_ptr<consent::ConsentForm> loaded,
                                       consent::MaybeError) { form = loaded; });
    RunFrames(20);
    ASSERT_NE(form, nullptr);
    // An empty callback is accepted: the form still opens and can be answered.
    form->Show({});
    RunFrames(1);
    ASSERT_TRUE(Press("ConsentAccept"));
    auto again = std::make_shared<Answer>();
    // The form was used up by the answer above. The second Show must report an error through its
    // callback and open nothing.
    form->Show([again](consent::MaybeError error) {
        again->error = error;
        again->arrived = true;
    });
    RunFrames(2);
    ASSERT_TRUE(again->error);
    EXPECT_EQ(again->error->errorCode, consent::FormError::kInvalidOperation);
    EXPECT_EQ(Form(), nullptr);
}

TEST_F(ConsentSdkTest, LoadAndShowIfRequiredAsksOnlyWhereConsentIsNeeded) {
    for (bool eea : {false, true}) {
        SCOPED_TRACE(eea ? "in the EEA" : "elsewhere");
        // Cleared before the restart, since a stored answer would make the status Obtained and no
        // form would be required.
        consent::StoredConsent::Clear(dataDir().path());
        Settings(eea ? R"({"geography": "eea"})" : "{}");
        UpdateAndWait();
        auto done = std::make_shared<Answer>();
        consent::ConsentForm::LoadAndShowConsentFormIfRequired([done](consent::MaybeError error) {
            done->error = error;
            done->arrived = true;
        });
        RunFrames(20);
        // The two checks are opposites. Elsewhere the callback comes without a form, while in the
        // EEA the form is up and the callback waits until the player has answered.
        EXPECT_EQ(Form() != nullptr, eea);
        EXPECT_EQ(done->arrived, !eea);
        if (eea) {
            ASSERT_TRUE(Press("ConsentAccept"));
            RunFrames(2);
            EXPECT_TRUE(done->arrived);
        }
        // Having no need to ask is a success as well, so neither pass may report an error.
        EXPECT_FALSE(done->error);
    }
}

// The privacy options open the form on the stored answer; closing them changes nothing.
TEST_F(ConsentSdkTest, ThePrivacyOptionsStartFromTheStoredAnswer) {
    // Opens the privacy options and returns the answer without waiting for the form to close. Two
    // frames are enough here, against the twenty that ShowForm allows for loading.
    auto showOptions = [this] {
        auto done = std::make_shared<Answer>();
        consent::ConsentForm::ShowPrivacyOptionsForm([done](consent::MaybeError error) {
            done->error = error;
            done->arrived = true;
        });
        RunFrames(2);
        return done;
    };
    Settings("{}");
    UpdateAndWait();
    // With no geography set the privacy options are not required, so the call answers with an
    // error and shows no form.
    auto notHere = showOptions();
    ASSERT_TRUE(notHere->error) << "outside the regions that need them";
    EXPECT_EQ(Form(), nullptr);

    Settings(R"({"geography": "eea"})");
    UpdateAndWait();
    ShowForm();
    // Stores an answer with purpose 1 alone, 10000000000, so that one toggle should later start on
    // and another off.
    ASSERT_TRUE(Press("ConsentManage"));
    ASSERT_TRUE(Press("ConsentPurposeDevice"));
    ASSERT_TRUE(Press("ConsentConfirm"));
    RunFrames(2);
    auto closed = showOptions();
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(Press("ConsentManage"));
    auto* device =
        engine::GameObject::Find("ConsentPurposeDevice")->GetComponent<engine::ui::Toggle>();
    // From here on this variable hides the namespace alias of the same name, so the ads SDK cannot
    // be reached through it in the rest of the test.
    auto* ads = engine::GameObject::Find("ConsentPurposePersonalisedAds")
                    ->GetComponent<engine::ui::Toggle>();
    EXPECT_TRUE(device->isOn());
    EXPECT_FALSE(ads->isOn());
    // Goes back to the first page and closes it there without confirming. The callback must come
    // without an error and the stored text must stay as it was.
    ASSERT_TRUE(Press("ConsentBack"));
    ASSERT_TRUE(Press("ConsentClose"));
    RunFrames(2);
    EXPECT_TRUE(closed->arrived);
    EXPECT_FALSE(closed->error);
    EXPECT_EQ(StoredPurposes(), "10000000000");

    // The returned answer is not needed. Opening the options again shows that closing them earlier
    // did not use them up.
    showOptions();
    ASSERT_TRUE(Press("ConsentAccept"));
    EXPECT_EQ(StoredPurposes(), "11111111111") << "a new answer replaces the old one";
}
