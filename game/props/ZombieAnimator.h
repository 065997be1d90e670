#pragma once
// Keeps one clip of its animation player going while `play` is set (a
// figure that shuffles on the spot whatever else happens).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
}

class ZombieAnimator : public engine::Component {
public:
    engine::Ref<engine::Animation> anim;
    bool play = true;
    std::string nameAnim;

    void Update() override;
};
