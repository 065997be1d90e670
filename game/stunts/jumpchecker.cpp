#include "game/stunts/jumpchecker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/stunts/StuntPreview.h"

void jumpchecker::OnTriggerEnter(engine::Collider& other) {
    StuntPreview* s = stunt.get();
    if (!s || other.gameObject().tag() != "Player") return;
    // The player's own car in the city is tagged so too: only the tutorial's car counts.
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || body != s->rigid.get()) return;
    if (endJump)
        s->endJump();
    else
        s->jumpStop();
}
