#pragma once
// Desktop keys for the time effects and nitro, held like their buttons:
// Q slow motion, Backspace rewind, left shift nitro. Presses count only in a
// car and outside the pause; releases always, so nothing stays held.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RewindManager;
class SelectCar;
class nitro;
class stoptime;

class DriveEffectKeys : public engine::Component {
public:
    static constexpr const char* kSlowMotionKey = "q";
    static constexpr const char* kRewindKey = "backspace";
    static constexpr const char* kNitroKey = "left shift";

    engine::Ref<SelectCar> spawner;
    engine::Ref<stoptime> slowMotion;
    engine::Ref<RewindManager> rewind;
    engine::Ref<nitro> tank;

    void Update() override;
};
