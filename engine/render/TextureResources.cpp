/*
 * Keeps one process-wide map from names to shared textures; registering a name again replaces its
 * texture, and clearing drops the map's references, so textures held elsewhere live on.
 */
#include "engine/render/TextureResources.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so registering during static initialisation works too.
std::map<std::string, TexturePtr, std::less<>>& library() {
    static std::map<std::string, TexturePtr, std::less<>> textures;
    return textures;
}
}  // namespace

void TextureResources::Register(std::string name, TexturePtr texture) {
    library()[std::move(name)] = std::move(texture);
}

bool TextureResources::Has(std::string_view name) {
    return library().count(name) > 0;
}

TexturePtr TextureResources::Load(std::string_view name) {
    auto it = library().find(name);
    if (it == library().end()) {
        Debug::LogError("Textures: no texture named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second;
}

void TextureResources::Clear() {
    library().clear();
}

}  // namespace engine
