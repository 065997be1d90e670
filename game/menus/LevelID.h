#pragma once
// A level card's numbers: its place in the carousel and the level it starts.
#include "engine/core/Component.h"

class LevelID : public engine::Component {
public:
    int id = 0;   // 0-based card index
    int id2 = 1;  // the level number a start writes to Config::mapNumber (id + 1)
};
