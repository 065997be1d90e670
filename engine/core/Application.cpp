/*
 * Keeps process-wide settings in one static struct and forwards quitting and low-memory listeners
 * to the current world. OpenURL checks an address, records it, then passes it to the installed
 * opener, to the log in a headless run, or to xdg-open.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

// POSIX leaves this declaration to the program; the spawned process receives it as its
// environment.
extern char** environ;

namespace engine {
namespace {
struct AppState {
    std::string dataPath = ".";
    std::string id = "com.quarto.citydrive";
    std::string version = "1.0.0";
    bool headless = false;
    int reachability = 2;
    int sleepTimeout = -2;  // the platform's default: the system setting
    std::string lastUrl;
    std::function<bool(const std::string&)> opener;
};
// Built on first use, so it is ready even for a call made during static initialisation.
AppState& app() {
    static AppState s;
    return s;
}

bool spawnBrowser(const std::string& url) {
    // Started directly with the address as its one argument: nothing is parsed by a shell.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // Searches PATH and returns the error number directly instead of setting errno. The cast only
    // fits the non-const parameter type.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        Debug::LogError("OpenURL: could not start xdg-open for " + url);
        return false;
    }
    // Reap it when it ends (xdg-open hands the address on and exits), so no zombie stays.
    std::thread([pid] {
        int status = 0;
        // Tries again when a signal interrupts the wait. The pid is captured by value because the
        // function returns before this thread ends.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the process was started, not that a page has opened.
    return true;
}
}  // namespace

const std::string& Application::persistentDataPath() {
    return app().dataPath;
}
void Application::setPersistentDataPath(std::string path) {
    app().dataPath = std::move(path);
}
const std::string& Application::identifier() {
    return app().id;
}
const std::string& Application::version() {
    return app().version;
}
bool Application::isHeadless() {
    return app().headless;
}
void Application::setHeadless(bool on) {
    app().headless = on;
}

void Application::Quit() {
    if (World::exists()) World::current().RequestQuit();
}

bool Application::OpenURL(const std::string& url) {
    // Searching backwards from position 0 can match only at the start. Case counts, so an
    // upper-case scheme is refused.
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        Debug::LogError("OpenURL: refused an address that is not http or https: " + url);
        return false;
    }
    // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and
    // would be refused as below 0x20.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            Debug::LogError("OpenURL: refused an address with control characters");
            return false;
        }
    // Set after the checks and before opening: a refused address leaves the previous one, a failed
    // start still records the new one.
    app().lastUrl = url;
    if (app().opener) return app().opener(url);
    if (app().headless) {
        Debug::Log("OpenURL (headless, not opened): " + url);
        return true;
    }
    return spawnBrowser(url);
}

void Application::setUrlOpener(std::function<bool(const std::string&)> opener) {
    app().opener = std::move(opener);
}
const std::string& Application::lastOpenedUrl() {
    return app().lastUrl;
}
int Application::internetReachability() {
    return app().reachability;
}
void Application::setInternetReachability(int r) {
    app().reachability = r;
}
int Application::sleepTimeout() {
    return app().sleepTimeout;
}
void Application::setSleepTimeout(int t) {
    app().sleepTimeout = t;
}

int Application::AddLowMemoryListener(std::function<void()> listener) {
    return World::current().AddLowMemoryListener(std::move(listener));
}

void Application::RemoveLowMemoryListener(int id) {
    if (World::exists()) World::current().RemoveLowMemoryListener(id);
}

}  // namespace engine
