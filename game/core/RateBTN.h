#pragma once
// The rate button: opens the store page once and then stays hidden for good
// ("WriteClick").
#include "engine/core/Component.h"

class RateBTN : public engine::Component {
public:
    void Awake() override;
    void rate();
};
