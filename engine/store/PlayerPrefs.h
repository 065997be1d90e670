#pragma once
// The settings store the game code talks to. The program hands it the store in
// use; without one every read gives the default and writes are dropped.
// Main-thread only: the thread that called Use owns it, calls from any other
// thread are refused with a logged error instead of racing.
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class PlayerPrefs {
public:
    static void Use(SettingsStore* store);
    static SettingsStore* Current();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Called by a store that is going away, so the facade never points at a dead store.
    static void Forget(const SettingsStore* store);

private:
    static SettingsStore* ForReading();
    static SettingsStore* ForWriting();
};

}  // namespace engine
