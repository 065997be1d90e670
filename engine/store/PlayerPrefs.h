#pragma once
// The settings store the game code talks to. The program hands it the store in
// use; without one every read gives the default and writes are dropped.
// Main-thread only: the thread that called Use owns it, calls from any other
// thread are refused with a logged error instead of racing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Reads of values whose meaning has a range (an index into a list, a count, a tank):
    // a stored value outside min..max, of another type, or (floats) not finite, is logged
    // once per key and reads as `defaultValue`. A missing key reads as `defaultValue`
    // without a word. The store itself is left as it is.
    static int GetIntInRange(std::string_view key, int min, int max, int defaultValue);
    // A count or a balance: 0..kIntMax.
    static int GetCount(std::string_view key, int defaultValue) {
        return GetIntInRange(key, 0, kIntMax, defaultValue);
    }
    static constexpr int kIntMax = 2147483647;
    static float GetFloatInRange(std::string_view key, float min, float max, float defaultValue);
    // The PNG file kept as Base64 text under `key`, if it is one and its picture is at most
    // maxWidth x maxHeight (checked from its header, before anything is decoded); else
    // nothing, logged once per key.
    static std::optional<std::vector<std::uint8_t>> GetPicture(std::string_view key, int maxWidth,
                                                               int maxHeight);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // Called by a store that is going away, so the facade never points at a dead store.
    static void Forget(const SettingsStore* store);

private:
    static SettingsStore* ForReading();
    static SettingsStore* ForWriting();
    // Logs `problem` for the key unless it was logged before in this run.
    static void ReportBadValue(std::string_view key, const std::string& problem);
};

}  // namespace engine
