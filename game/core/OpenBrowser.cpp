/*
 * Hands the given address unchanged to the engine's OpenURL call.
 */
#include "game/core/OpenBrowser.h"

#include "engine/core/Application.h"

void OpenBrowser::OpenHTML(const std::string& url) {
    engine::Application::OpenURL(url);
}
