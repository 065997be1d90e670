#pragma once
// How a surface looks: a colour, textures by property name ("_MainTex" is the
// main one), and whether it blends. Shared between renderers through
// MaterialPtr; MeshRenderer::material() gives a renderer its own copy.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderMode { Opaque, Transparent };

class Material {
public:
    Material() = default;
    explicit Material(Color c, RenderMode mode = RenderMode::Opaque) : color(c), renderMode(mode) {}
    static std::shared_ptr<Material> Create(Color c = Color::white(),
                                            RenderMode mode = RenderMode::Opaque) {
        return std::make_shared<Material>(c, mode);
    }

    std::string name;
    Color color = Color::white();
    RenderMode renderMode = RenderMode::Opaque;
    // Unlit surfaces ignore the light (sprites, glowing signs, the sky dome).
    bool lit = true;
    // Leave out the faces turned away from the camera (meshes wound clockwise
    // seen from their front); for closed shapes, it halves what the rasteriser sets up.
    bool cullBackFaces = false;
    // Lower queues draw first among surfaces of the same kind.
    int renderQueue = 0;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};

    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
    void SetTexture(const std::string& property, TexturePtr texture);
    TexturePtr GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    // "_Color" is the main colour; other names are kept for game code that reads them back.
    void SetColor(const std::string& property, Color c);
    Color GetColor(const std::string& property) const;
    bool transparent() const { return renderMode == RenderMode::Transparent || color.a < 0.999f; }

private:
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
