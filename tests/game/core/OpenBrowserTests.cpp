// The browser button starts the system's opener with the address and reaps it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/OpenBrowser.h"
#include "tests/support/TestWorld.h"

namespace {

// A stand-in for xdg-open first on PATH: it writes down its arguments and exits.
class OpenBrowserTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Application::setHeadless(false);
        engine::Application::setUrlOpener(nullptr);
        opener = bin.file("xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$0.called\"\n";
        chmod(opener.c_str(), 0755);
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        setenv("PATH", (bin.path() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        engine::Application::setHeadless(true);
        TestWorld::TearDown();
    }
    // Whether this process has a child that ended and was never waited for.
    static bool HasZombie() {
        siginfo_t info{};
        int rc = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
        return rc == 0 && info.si_pid != 0;
    }
    static bool HasChildren() {
        siginfo_t info{};
        return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
    }

    testing_support::TempDir bin;
    std::string opener, oldPath;
};

}  // namespace

TEST_F(OpenBrowserTest, EachOpenedAddressLeavesNoProcessBehind) {
    auto* button = engine::GameObject::Create("MoreGames")->AddComponent<OpenBrowser>();
    const std::string url = "https://example.com/a b?x=1&y=$(id)";
    for (int i = 0; i < 3; ++i) button->OpenHTML(url);
    // Wait (briefly) for the openers to end and be reaped; a zombie never goes away.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (HasChildren() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(HasZombie()) << "an opener was never reaped";
    EXPECT_FALSE(HasChildren());
    std::ifstream called(opener + ".called");
    std::string args((std::istreambuf_iterator<char>(called)), {});
    EXPECT_EQ(args, url + "|" + url + "|" + url + "|") << "the address arrives as one argument";
}
