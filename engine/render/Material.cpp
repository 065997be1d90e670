/*
 * Stores textures and colours by property name, with "_Color" routed to the public color field so
 * that both ways of setting it agree.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    textures_[property] = std::move(texture);
}

TexturePtr Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    // Uses find rather than indexing, so asking for an unset name adds no entry.
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // The two built-in names count as present even when no texture was set.
    return property == "_Color" || property == "_MainTex" || textures_.count(property) ||
           colors_.count(property);
}

void Material::SetColor(const std::string& property, Color c) {
    if (property == "_Color")
        color = c;
    else
        colors_[property] = c;
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

}  // namespace engine
