#include "game/drive/nitro.h"

#include "engine/physics/Rigidbody.h"

void nitro::Setup(engine::Rigidbody* body) {
    rigid = body;
}
