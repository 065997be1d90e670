/*
 * Exercises the game's static bridge to its native library, from the call in QuartoCore through
 * the runtime's method lookup to what the library answers or keeps. Some tests use the library as
 * registered; others replace single methods to record arguments or to give chosen answers. The
 * runtime, the bridge's handles and the message and notification lists are all shared by the
 * process, so each test starts by resetting them. Failures are tested as well: a thread that
 * cannot attach, missing classes and results of the wrong type must end in defaults and not in a
 * crash.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/native/QuartoCore.h"
#include "game/native/ScreenMessagesView.h"
#include "services/native/DisplayInfo.h"
#include "services/native/LocalNotificationList.h"
#include "services/native/QuartoNativeLibrary.h"
#include "services/native/ScreenMessages.h"
#include "tests/support/TestWorld.h"

namespace {

using services::NativeRuntime;
using services::NativeSignatureType;
using services::NativeType;
using services::NativeValue;
using Library = services::QuartoNativeLibrary;

// Building blocks for method signatures. A method is found only if its types match what the bridge
// asks for, so a replacement has to use exactly the types of the method it stands in for.
constexpr NativeSignatureType kObject{NativeType::Object};
constexpr NativeSignatureType kBool{NativeType::Boolean};
constexpr NativeSignatureType kInt{NativeType::Int32};
constexpr NativeSignatureType kLong{NativeType::Int64};
constexpr NativeSignatureType kString{NativeType::String};
// The second value is the type of the array's elements.
constexpr NativeSignatureType kIntArray{NativeType::Array, NativeType::Int32};

class QuartoCoreTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The order matters: Reset empties the runtime, Register then fills it with the library's
        // methods, and last the bridge drops handles it may still hold from the runtime before.
        NativeRuntime::Reset();
        Library::Register();
        QuartoCore::ResetClassState();
        services::ScreenMessages::Reset();
        services::LocalNotificationList::Reset();
        // Without a provider the display has its default facts, which the tests see as 1280 by
        // 720.
        services::DisplayInfo::SetProvider(nullptr);
    }
    void TearDown() override {
        // A provider set by one test would otherwise go on answering for whatever runs next.
        services::DisplayInfo::SetProvider(nullptr);
        QuartoCore::ResetClassState();
        TestWorld::TearDown();
    }
    // Replaces a native method by one that records the arguments of every call.
    void Record(const char* cls, const char* method, std::vector<NativeSignatureType> parameters) {
        // The lambda keeps a pointer to this fixture, so it must not be called after the test. The
        // Reset in the next SetUp removes it.
        NativeRuntime::DefineStaticMethod(
            cls, method,
            {std::move(parameters), {NativeType::Void}, [this](std::span<const NativeValue> args) {
                 // The span only views the arguments, so they are copied to stay readable after
                 // the call has returned.
                 calls.emplace_back(args.begin(), args.end());
                 return NativeValue();
             }});
    }
    void AnswerSafeZone(std::vector<NativeValue> zone) {
        // The zone is captured by value and may have any length, which lets a test answer with
        // arrays that are too short or too long.
        NativeRuntime::DefineStaticMethod(
            Library::kSystemInfo, "GetSafeZone",
            {{kObject, kObject, kBool}, kIntArray, [zone](std::span<const NativeValue>) {
                 return NativeValue(zone, NativeType::Int32);
             }});
    }
    void WriteServicesConfig(const std::string& json) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the next query reads it.
        std::ofstream(dataDir().file("services.json")) << json;
    }
    // Both indexes count from 0. A missing call or argument, or a value of another type than T,
    // throws and so fails the test instead of giving a wrong value.
    template <class T>
    T Arg(std::size_t call, std::size_t index) {
        return std::get<T>(calls.at(call).at(index).data);
    }
    std::vector<std::vector<NativeValue>> calls;
};

// One row of the scale table: which function to call with which value, which native method it
// should reach, and the whole number that should arrive there.
struct ScaleCase {
    const char* what;
    void (*call)(float);
    const char* cls;
    const char* method;
    std::vector<NativeSignatureType> parameters;
    // Position of the scaled number among the native method's arguments.
    std::size_t argument;
    float value;
    int expected;
};

class ScaleTest : public QuartoCoreTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, RoundsHalvesToEvenAndClamps) {
    const ScaleCase& c = GetParam();
    // Replaces the method before the call, so the number is caught just as it crosses to the
    // native side.
    Record(c.cls, c.method, c.parameters);
    c.call(c.value);
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_EQ(Arg<std::int32_t>(0, c.argument), c.expected) << c.what << " " << c.value;
}

// These wrappers fix the other arguments and give the four calls one shape, so the table can hold
// them as plain function pointers.
void Vibrate(float s) {
    QuartoCore::DoVibration(100, s);
}
void Haptic(float s) {
    QuartoCore::DoHapticFeedback(s, false);
}
void Controller(float s) {
    QuartoCore::DoControllerVibration(true, 100, s);
}
void Overlay(float s) {
    QuartoCore::ShowTextOverlay("m", 20, s);
}

// The scaled number is the third parameter in the first three lists and the fourth in the
// overlay's, hence index 2 or 3 in the table.
const std::vector<NativeSignatureType> kVibrate = {kObject, kLong, kInt};
const std::vector<NativeSignatureType> kHaptic = {kObject, kObject, kInt, kBool};
const std::vector<NativeSignatureType> kController = {kBool, kLong, kInt};
const std::vector<NativeSignatureType> kOverlay = {kObject, kString, kInt, kInt};
// Every ordered comparison with NaN is false, so a clamp made of comparisons alone could let it
// through; the table wants the lower limit for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Vibration runs from 1 to 255: 0.5 gives 127.5 and so 128. Haptic strength runs from 1 to 4:
// 0.375 gives 1.5 and so 2, 0.875 gives 3.5 and so 4, and 0.625 gives 2.5, which goes to 2. That
// last row is the one that tells rounding to even from rounding up. The overlay alone may reach 0,
// since it can be fully transparent.
INSTANTIATE_TEST_SUITE_P(
    Table, ScaleTest,
    ::testing::Values(
        ScaleCase{"vibration", Vibrate, Library::kVibration, "DoVibrate", kVibrate, 2, 0, 1},
        ScaleCase{"vibration", Vibrate, Library::kVibration, "DoVibrate", kVibrate, 2, 2, 255},
        ScaleCase{"vibration", Vibrate, Library::kVibration, "DoVibrate", kVibrate, 2, 0.5f, 128},
        ScaleCase{"vibration", Vibrate, Library::kVibration, "DoVibrate", kVibrate, 2, kNaN, 1},
        ScaleCase{"vibration", Vibrate, Library::kVibration, "DoVibrate", kVibrate, 2, kInf, 255},
        ScaleCase{"haptic", Haptic, Library::kVibration, "DoHapticFeedback", kHaptic, 2, 0, 1},
        ScaleCase{"haptic", Haptic, Library::kVibration, "DoHapticFeedback", kHaptic, 2, 0.375f, 2},
        ScaleCase{"haptic", Haptic, Library::kVibration, "DoHapticFeedback", kHaptic, 2, 0.625f, 2},
        ScaleCase{"haptic", Haptic, Library::kVibration, "DoHapticFeedback", kHaptic, 2, 0.875f, 4},
        ScaleCase{"haptic", Haptic, Library::kVibration, "DoHapticFeedback", kHaptic, 2, 9, 4},
        ScaleCase{"controller", Controller, Library::kVibration, "DoControllerVibrate", kController,
                  2, -5, 1},
        ScaleCase{"controller", Controller, Library::kVibration, "DoControllerVibrate", kController,
                  2, 1, 255},
        ScaleCase{"overlay", Overlay, Library::kToasts, "ShowTextOverlay", kOverlay, 3, -1, 0},
        ScaleCase{"overlay", Overlay, Library::kToasts, "ShowTextOverlay", kOverlay, 3, 0.5f, 128},
        ScaleCase{"overlay", Overlay, Library::kToasts, "ShowTextOverlay", kOverlay, 3, 3, 255},
        ScaleCase{"overlay", Overlay, Library::kToasts, "ShowTextOverlay", kOverlay, 3, -kInf, 0}));

// The native side knows only short and long, passed as the bool at index 2. Two seconds is still
// short and three is long.
TEST_F(QuartoCoreTest, ToastLengthFollowsTheSeconds) {
    Record(Library::kToasts, "ShowToast", {kObject, kString, kBool});
    QuartoCore::DisplayToastMessage("two", 2);
    QuartoCore::DisplayToastMessage("three", 3);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(Arg<bool>(0, 2));
    EXPECT_TRUE(Arg<bool>(1, 2));
    EXPECT_EQ(Arg<std::string>(1, 1), "three");
}

TEST_F(QuartoCoreTest, ToastsAndTheOverlayAreKeptForTheScreenAndLogged) {
    engine::LogCapture log;
    // The bool asks for the long toast outright, without a number of seconds.
    QuartoCore::DisplayToastMessage("Ad inspector closed", true);
    QuartoCore::ShowTextOverlay("Loading", 24, 0.5f);
    auto state = services::ScreenMessages::State();
    EXPECT_EQ(state.toastText, "Ad inspector closed");
    EXPECT_TRUE(state.toastLong);
    EXPECT_TRUE(state.overlayVisible);
    EXPECT_EQ(state.overlayText, "Loading");
    EXPECT_EQ(state.overlayFontSize, 24);
    EXPECT_EQ(state.overlayAlpha, 128);
    EXPECT_TRUE(log.containsPart("Ad inspector closed"));
    QuartoCore::CancelToastMessage();
    QuartoCore::HideTextOverlay();
    // The state is a copy, so it has to be read again to show the effect of the two calls.
    state = services::ScreenMessages::State();
    EXPECT_TRUE(state.toastText.empty());
    EXPECT_FALSE(state.overlayVisible);
}

TEST_F(QuartoCoreTest, StopControllerVibrationStopsBothMotors) {
    Record(Library::kVibration, "DoControllerVibrate", {kBool, kLong, kInt});
    // One call goes to each motor, told apart by the first argument. Both carry strength 0, which
    // the scaled call cannot produce, since its lowest value is 1.
    QuartoCore::StopControllerVibration();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(Arg<bool>(0, 0));
    EXPECT_TRUE(Arg<bool>(1, 0));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Arg<std::int64_t>(i, 1), 0);
        EXPECT_EQ(Arg<std::int32_t>(i, 2), 0);
    }
}

TEST_F(QuartoCoreTest, SafeAreaComesFromTheLibraryOrFallsBackToTheEngine) {
    // A display 2400 wide with 80 pixels cut off at the left, which leaves 2320. safeY is not set
    // and is expected as 0.
    services::DisplayInfo::SetProvider([] {
        services::DisplayFacts f;
        f.width = 2400;
        f.height = 1080;
        f.safeX = 80;
        f.safeWidth = 2320;
        f.safeHeight = 1080;
        return f;
    });
    EXPECT_EQ(QuartoCore::GetScreenSafeArea(false), (ScreenRect{80, 0, 2320, 1080}));
    EXPECT_EQ(QuartoCore::GetScreenWidth(), 2400);

    AnswerSafeZone({1, 2, 3, 4});
    EXPECT_EQ(QuartoCore::GetScreenSafeArea(true), (ScreenRect{1, 2, 3, 4}));
    // The area to fall back on, taken once so that all three bad answers are held against the same
    // value.
    ScreenRect engineArea = QuartoCore::EngineSafeArea();
    // Only an array of exactly four numbers is a rectangle; three, five or none must not be read
    // as one.
    for (std::vector<NativeValue> zone :
         {std::vector<NativeValue>{1, 2, 3}, std::vector<NativeValue>{1, 2, 3, 4, 5},
          std::vector<NativeValue>{}}) {
        AnswerSafeZone(zone);
        EXPECT_EQ(QuartoCore::GetScreenSafeArea(true), engineArea) << zone.size() << " values";
    }
}

TEST_F(QuartoCoreTest, ASecondBridgeRemovesItselfAndLeavesTheHandles) {
    auto* first = engine::GameObject::Create("QuartoCore")->AddComponent<QuartoCore>();
    ASSERT_TRUE(QuartoCore::isJNISetup);
    auto systemInfo = QuartoCore::systemInfo;
    // Counted before the second bridge appears, so an attach made on its behalf would show.
    int attaches = NativeRuntime::AttachCount();
    engine::GameObject* later = engine::GameObject::Create("QuartoCore (later scene)");
    later->AddComponent<QuartoCore>();
    // The second component is gone only after a frame has run. Its object stays, which is why it
    // can still be asked below.
    Frame();
    EXPECT_EQ(later->GetComponent<QuartoCore>(), nullptr);
    EXPECT_NE(first->gameObject().GetComponent<QuartoCore>(), nullptr);
    EXPECT_EQ(QuartoCore::systemInfo, systemInfo);
    EXPECT_EQ(NativeRuntime::AttachCount(), attaches);
    EXPECT_TRUE(QuartoCore::isPluginInterfaceReady);
}

TEST_F(QuartoCoreTest, AFailedAttachIsLoggedAndTriedAgainLater) {
    // A result other than 0 stands for a failed attach, and the number comes back in the logged
    // message.
    NativeRuntime::SetAttachResult(-3);
    engine::LogCapture log;
    // The first query triggers the setup. When that fails, numbers come back as 0 and optional
    // strings as no value.
    EXPECT_EQ(QuartoCore::GetScreenWidth(), 0);
    EXPECT_FALSE(QuartoCore::GetPackageList("com.").has_value());
    EXPECT_TRUE(log.contains(
        "Failed to setup the QuartoCore JNI! Could not attach current thread to Java VM (-3)"));
    EXPECT_FALSE(QuartoCore::isJNISetup);
    EXPECT_EQ(QuartoCore::systemInfo, nullptr);
    // A failure is not remembered as final: the next query tries to attach again and gets the real
    // width.
    NativeRuntime::SetAttachResult(0);
    EXPECT_EQ(QuartoCore::GetScreenWidth(), 1280);
    EXPECT_TRUE(QuartoCore::isJNISetup);
}

TEST_F(QuartoCoreTest, MissingClassesAnswerDefaultsWithoutCalls) {
    // Takes away what SetUp registered, so the class lookups find nothing.
    NativeRuntime::Reset();  // a runtime without the library
    EXPECT_EQ(QuartoCore::GetDensity(), 0);
    EXPECT_FALSE(QuartoCore::IsAndroidTV());
    EXPECT_FALSE(QuartoCore::GetPackageList("com.quarto").has_value());
    EXPECT_FALSE(QuartoCore::GetLaunchIntentExtras().has_value());
    EXPECT_EQ(QuartoCore::GetScreenSafeArea(false), QuartoCore::EngineSafeArea());
    QuartoCore::DoVibration(10, 1);
    QuartoCore::SendNotification(1, "c", "t", "b", 5, "s", "l", true);
    // The count covers the two calls without a result as well: with no class found, they must stop
    // before the runtime.
    EXPECT_EQ(NativeRuntime::StaticCallCount(), 0);
}

TEST_F(QuartoCoreTest, DeveloperDeviceIdIsEmptyWithoutANativeCall) {
    int before = NativeRuntime::StaticCallCount();
    EXPECT_EQ(QuartoCore::GetDeveloperDeviceId(), "");
    EXPECT_EQ(NativeRuntime::StaticCallCount(), before);
}

TEST_F(QuartoCoreTest, AnswersEveryQueryOnTheDesktop) {
    // Taken before the queries, as the reference for the install time further down.
    auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    EXPECT_EQ(QuartoCore::GetScreenWidth(), 1280);
    EXPECT_EQ(QuartoCore::GetScreenHeight(), 720);
    EXPECT_EQ(QuartoCore::GetScreenSafeArea(false), (ScreenRect{0, 0, 1280, 720}));
    EXPECT_FALSE(QuartoCore::DeviceHasNotch());
    EXPECT_EQ(QuartoCore::GetDensity(), 96);
    EXPECT_FLOAT_EQ(QuartoCore::GetXDPI(), 96.0f);
    EXPECT_FLOAT_EQ(QuartoCore::GetYDPI(), 96.0f);
    EXPECT_EQ(QuartoCore::GetAndroidAPILevel(), 0);
    EXPECT_FALSE(QuartoCore::IsAndroidTV());
    EXPECT_GT(QuartoCore::GetUsedMemory(), 0);
    EXPECT_GT(QuartoCore::GetTotalMemory(), QuartoCore::GetUsedMemory());
    EXPECT_EQ(QuartoCore::GetMaxMemory(), QuartoCore::GetTotalMemory());
    EXPECT_GT(QuartoCore::GetFreeMemory(), 0);
    EXPECT_GT(QuartoCore::GetMillisecondsSinceBoot(), 0);
    std::int64_t installed = QuartoCore::GetAppInstallTimestamp();
    // An install within the last hour is accepted, and up to a second ahead of nowMs, which leaves
    // room for clock rounding and the time the test takes.
    EXPECT_GT(installed, nowMs - 3600 * 1000);
    EXPECT_LE(installed, nowMs + 1000);
    // An empty string means that the question was answered and there are no extras; no value would
    // mean that it could not be asked.
    EXPECT_EQ(QuartoCore::GetLaunchIntentExtras(), std::optional<std::string>(""));
    QuartoCore::OpenSettingsApp();
}

TEST_F(QuartoCoreTest, PackageListComesFromTheConfigFile) {
    // With no config file the list is empty, yet it is still an answer. The file written next is
    // picked up by the following query, so this result is not held on to.
    EXPECT_EQ(QuartoCore::GetPackageList("com.quarto"), std::optional<std::string>(""));
    WriteServicesConfig(
        R"({"installed_packages": ["com.quarto.citydrive", "org.other.app", "com.quarto.bike"]})");
    // Only names that begin with the prefix are kept, in the file's order, and each is followed by
    // a comma, the last one too.
    EXPECT_EQ(QuartoCore::GetPackageList("com.quarto"),
              std::optional<std::string>("com.quarto.citydrive,com.quarto.bike,"));
    EXPECT_EQ(QuartoCore::GetPackageList("net."), std::optional<std::string>(""));
}

TEST_F(QuartoCoreTest, LocalNotificationsAreKeptInAList) {
    QuartoCore::CreateNotificationGroup("g", "Game");
    QuartoCore::CreateNotificationChannel("daily", "g", "Daily", "Daily reward", true, true, false);
    QuartoCore::SendNotification(7, "daily", "Reward", "Come back", 3600, "small", "large", true);
    QuartoCore::SendNotification(8, "daily", "Other", "Body", 60, "small", "large", false);
    // Cancelling goes by id, so 8 disappears and 7 must stay with its own title and delay.
    QuartoCore::CancelNotification(8);
    auto pending = services::LocalNotificationList::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 7);
    EXPECT_EQ(pending[0].title, "Reward");
    EXPECT_EQ(pending[0].sendAfterSeconds, 3600);
    EXPECT_EQ(services::LocalNotificationList::Channels(), std::vector<std::string>{"daily"});
}

TEST_F(QuartoCoreTest, AResultOfAnotherTypeIsRefusedByTheRuntime) {
    // Defines GetWidth with a 64-bit result while the bridge asks for a 32-bit one. The result
    // type is part of the signature, so the lookup fails, an error is logged and the width is 0
    // instead of 99.
    NativeRuntime::DefineStaticMethod(Library::kSystemInfo, "GetWidth",
                                      {{kObject, kObject}, kLong, [](std::span<const NativeValue>) {
                                           return NativeValue(std::int64_t{99});
                                       }});
    engine::LogCapture log;
    EXPECT_EQ(QuartoCore::GetScreenWidth(), 0);
    EXPECT_TRUE(log.containsPart("NoSuchMethodError"));
}

TEST_F(QuartoCoreTest, TypedCallsCoverEveryPrimitiveAndArrays) {
    // Defining a method on a class name not used before is enough for FindClass to find it.
    NativeRuntime::DefineStaticMethod(
        "test.Numbers", "Half",
        {{}, {NativeType::Double}, [](std::span<const NativeValue>) { return NativeValue(0.5); }});
    NativeRuntime::DefineStaticMethod(
        "test.Numbers", "Names",
        {{}, {NativeType::Array, NativeType::String}, [](std::span<const NativeValue>) {
             return NativeValue(std::vector<NativeValue>{"a", "b"}, NativeType::String);
         }});
    auto cls = NativeRuntime::FindClass("test.Numbers");
    EXPECT_EQ(QuartoCore::CallStatic<double>(cls, "Half"), 0.5);
    EXPECT_EQ(QuartoCore::CallStatic<std::optional<std::vector<std::string>>>(cls, "Names"),
              (std::vector<std::string>{"a", "b"}));
    // An element type the runtime has no call for answers null without calling.
    struct Opaque {};
    // The count is compared because no value alone could also come from a call that was made and
    // failed.
    int before = NativeRuntime::StaticCallCount();
    EXPECT_FALSE(QuartoCore::CallStatic<std::optional<std::vector<Opaque>>>(cls, "Names"));
    EXPECT_EQ(NativeRuntime::StaticCallCount(), before);
}

}  // namespace

TEST_F(QuartoCoreTest, ToastsAndTheOverlayShowOnTheScreenCanvas) {
    ScreenMessagesView* view = ScreenMessagesView::Create();
    // Goes to the message store directly, past the bridge, so only the view's part is tested: it
    // takes up the stored state during a frame.
    services::ScreenMessages::ShowToast("Saved!", false);
    Frame();
    EXPECT_TRUE(view->toast->activeSelf());
    EXPECT_EQ(view->toastText->text, "Saved!");
    services::ScreenMessages::HideToast();
    services::ScreenMessages::ShowTextOverlay("Loading adverts", 30, 128);
    Frame();
    EXPECT_FALSE(view->toast->activeSelf());
    EXPECT_TRUE(view->overlay->activeSelf());
    EXPECT_EQ(view->overlayText->text, "Loading adverts");
    // TearDown does not clear the messages, so the overlay still showing is removed here.
    services::ScreenMessages::Reset();
}
