/*
 * Compares each control's held state with that of the last frame and writes to the hover car only
 * on a change. Gas and brake together write 1 and -1, which the car adds up to 0.
 */
#include "game/vehicles/HoverDriveInput.h"

#include <string_view>

#include "game/vehicles/HoverController.h"

namespace {
using S = engine::VehicleInputSource;
// Slot by slot: the control that fills it and the value it writes.
constexpr std::string_view kControl[4] = {S::kGas, S::kBrake, S::kRight, S::kLeft};
constexpr float kValue[4] = {1, -1, 1, -1};
}  // namespace

void HoverDriveInput::Update() {
    if (!hovercar || !source) return;
    for (int slot = 0; slot < 4; ++slot) {
        bool now = source->IsHeld(kControl[slot]);
        if (now != held_[slot]) hovercar->ctrl[slot] = now ? kValue[slot] : 0.0f;
        held_[slot] = now;
    }
    bool nitro = source->IsHeld(S::kNitro);
    if (nitro != nitro_) {
        hovercar->boostInput = nitro;
        hovercar->enablNitroParticles = nitro;
    }
    nitro_ = nitro;
}

// Forgets the held states as well as clearing the car, so a control still held when this is
// enabled again counts as a new press and refills its slot.
void HoverDriveInput::OnDisable() {
    for (bool& h : held_) h = false;
    nitro_ = false;
    if (!hovercar) return;
    hovercar->ctrl = {};
    hovercar->boostInput = false;
    hovercar->enablNitroParticles = false;
}
