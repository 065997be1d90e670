/*
 * Keeps one table, shared by the whole program, from names to clips. Register fills it, Load and
 * Has look names up, and RegisterGeneratedSounds adds the sounds made in code. A name has to be
 * registered before Load can find it.
 */
#include "engine/audio/AudioClips.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first use, so it is ready however early a caller registers. std::less<> lets find take
// a string_view without building a string.
std::map<std::string, AudioClipPtr, std::less<>>& clips() {
    static std::map<std::string, AudioClipPtr, std::less<>> registry;
    return registry;
}

}  // namespace

// A name already in the table gets the new clip; holders of the old one keep it alive.
void AudioClips::Register(std::string name, AudioClipPtr clip) {
    clips()[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioClips::Load(std::string_view name) {
    auto it = clips().find(name);
    if (it != clips().end()) return it->second;
    Debug::LogError("AudioClips: no clip named \"" + std::string(name) + "\"");
    return nullptr;
}

bool AudioClips::Has(std::string_view name) {
    return clips().find(name) != clips().end();
}

void AudioClips::Clear() {
    clips().clear();
}

void AudioClips::RegisterGeneratedSounds() {
    Register("click", AudioClip::GenerateClick());
    Register("engine", AudioClip::GenerateEngineLoop());
    Register("horn", AudioClip::GenerateHorn());
    Register("splash", AudioClip::GenerateSplash());
    Register("jingle", AudioClip::GenerateJingle());
    Register("song", AudioClip::GenerateStreetSong());
    Register("deny", AudioClip::GenerateDeny());
    for (int i = 1; i <= 3; ++i)
        Register("ost" + std::to_string(i), AudioClip::GenerateMusicTrack(i));
    // The order matches the layer numbers GenerateEngineLayer takes: 0 idle, 1 mid, 2 high.
    const char* engineLayers[] = {"engineIdle", "engineMid", "engineHigh"};
    for (int i = 0; i < 3; ++i) Register(engineLayers[i], AudioClip::GenerateEngineLayer(i));
    Register("tyreSkid", AudioClip::GenerateTyreSkid());
    Register("crashLight", AudioClip::GenerateCrash(false));
    Register("crashHeavy", AudioClip::GenerateCrash(true));
    Register("gearShift", AudioClip::GenerateGearShift());
}

}  // namespace engine
