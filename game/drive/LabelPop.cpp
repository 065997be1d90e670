#include "game/drive/LabelPop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void LabelPop::Play() {
    left_ = length;
    transform().setLocalScale(engine::Vec3::one() * peakScale);
}

// Real time: the pop keeps its pace in slow motion.
void LabelPop::Update() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime());
    float share = length > 0 ? left_ / length : 0;
    transform().setLocalScale(engine::Vec3::one() * (1 + (peakScale - 1) * share * share));
}
