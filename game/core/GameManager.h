#pragma once
// The equipped items of the three item slots, kept for the whole run.
#include "engine/core/Component.h"

class GameManager : public engine::Component {
public:
    void Awake() override { loadWeapons(); }

    static void loadWeapons();
    static void saveWeapons();

    static int prim;
    static int sec;
    static int mel;
    static bool randomEquip;
};
