/*
 * Static accessors that look up the current world's ListenerSwitches on every call and cache
 * nothing, so they follow whichever world is current.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/World.h"

namespace engine {
namespace {
ListenerSwitches& switches() {
    return World::current().state<ListenerSwitches>();
}
}  // namespace

bool AudioListener::pause() {
    return switches().pause;
}
void AudioListener::setPause(bool paused) {
    switches().pause = paused;
}
float AudioListener::volume() {
    return switches().volume;
}
void AudioListener::setVolume(float volume) {
    switches().volume = volume;
}

}  // namespace engine
