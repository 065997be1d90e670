#pragma once
// Facts about the running program that game code asks for.
#include <functional>
#include <string>

namespace engine {

class Application {
public:
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(std::string path);
    static const std::string& identifier();  // the app id, "com.quarto.citydrive"
    static const std::string& version();
    static bool isEditor() { return false; }
    static bool isHeadless();
    static void setHeadless(bool on);
    // Ends the run at the end of the frame.
    static void Quit();
    // Opens an http or https address in the system browser (never through a shell).
    static bool OpenURL(const std::string& url);
    // Who opens addresses: the system browser by default; tests and headless runs
    // put a recorder here so nothing starts a browser.
    static void setUrlOpener(std::function<bool(const std::string&)> opener);
    static const std::string& lastOpenedUrl();
    // Reachability of the internet as the platform reports it: 0 none, 1 carrier, 2 local network.
    static int internetReachability();
    static void setInternetReachability(int r);
    // Sleep time-out of the screen; -1 is never.
    static int sleepTimeout();
    static void setSleepTimeout(int t);
    // The system warns that memory runs low (World::SendLowMemory). Listeners belong to
    // the running world and are called on the main thread.
    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);
};

}  // namespace engine
