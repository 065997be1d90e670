/*
 * Fetches the settings from the current World, so switching worlds switches them.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettingsData& RenderSettings::current() {
    return World::current().state<RenderSettingsData>();
}

}  // namespace engine
