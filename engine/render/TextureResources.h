#pragma once
// Named textures the game loads by name (a car's factory body texture
// "scar" + index, say), registered at start-up by the content that makes them.
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class TextureResources {
public:
    static void Register(std::string name, TexturePtr texture);
    static bool Has(std::string_view name);
    // The texture, or nullptr with a logged error when none has that name.
    static TexturePtr Load(std::string_view name);
    static void Clear();
};

}  // namespace engine
