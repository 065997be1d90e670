#include "content/cars/CarLamps.h"

namespace content {

namespace {

engine::MaterialPtr Glowing(engine::Color c) {
    auto m = engine::Material::Create(c);
    m->lit = false;  // lamps give light; the sun does not shade them
    return m;
}

}  // namespace

engine::MaterialPtr CarLamps::HeadlampMaterial() {
    static engine::MaterialPtr m = Glowing({1.0f, 0.97f, 0.86f, 1});
    return m;
}

engine::MaterialPtr CarLamps::TailLampMaterial() {
    static engine::MaterialPtr m = Glowing({0.42f, 0.03f, 0.03f, 1});
    return m;
}

engine::MaterialPtr CarLamps::BrakeLampMaterial() {
    static engine::MaterialPtr m = Glowing({1.0f, 0.16f, 0.1f, 1});
    return m;
}

bool CarLamps::braking() const {
    const engine::RCC_CarControllerV3* c = car.get();
    if (!c || !c->isActiveAndEnabled()) return false;
    return c->brakeInput > 0.05f || c->handbrakeInput > 0.05f;
}

void CarLamps::LateUpdate() {
    engine::MeshRenderer* r = body.get();
    if (!r || tailLampSlot < 0 || tailLampSlot >= int(r->materials.size())) return;
    // Only the lamps' own materials are swapped: a burnt-out wreck stays burnt.
    engine::MaterialPtr& slot = r->materials[std::size_t(tailLampSlot)];
    if (slot != TailLampMaterial() && slot != BrakeLampMaterial()) return;
    slot = braking() ? BrakeLampMaterial() : TailLampMaterial();
}

}  // namespace content
