/*
 * Goes through the children once at start and writes out those that have a renderer, a material
 * and a Texture2D as main texture, skipping the others.
 */
#include "game/menus/SaveCombinedTextures.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/store/DataFolder.h"

void SaveCombinedTextures::Start() {
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing. If the working
    // directory cannot be read, ec is already set and no folder is made; a folder that already
    // exists is not an error.
    std::filesystem::path folder = std::filesystem::current_path(ec) / "SAVED COMBINED TEXTURES";
    if (!ec) std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Debug::LogError("SaveCombinedTextures: cannot make " + folder.string());
        return;
    }
    engine::DataFolder out(folder);
    for (engine::Transform* child : transform().children()) {
        auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
        if (!renderer || !renderer->sharedMaterial()) continue;
        // The cast gives null for a missing main texture and for one of another type, so both are
        // skipped.
        auto texture =
            std::dynamic_pointer_cast<engine::Texture2D>(renderer->sharedMaterial()->mainTexture());
        if (!texture) continue;
        std::string file = child->gameObject().name() + ".png";
        // A child's name is the file's name: one that is not a plain name is refused (logged).
        if (out.WriteBytes(file, texture->EncodeToPNG()))
            engine::Debug::Log("<color=orange>Saved Successfully!</color>" +
                               (folder / file).string());
    }
}
