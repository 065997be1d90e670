/*
 * Draws one index from 0 to the last of img and sets that texture; without a renderer or textures
 * nothing changes.
 */
#include "game/traffic/randomTexture.h"

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void randomTexture::Start() {
    engine::MeshRenderer* r = rend.get();
    if (!r || img.empty()) return;
    if (engine::MaterialPtr m = r->material())
        m->setMainTexture(img[std::size_t(engine::Random::Range(0, int(img.size())))]);
}
