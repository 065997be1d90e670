#pragma once
// The rewind package's manager: one per scene, holding the signed time scale
// every recorder follows. Positive records, zero holds, negative plays back.
// While enabled it sets the engine's time scale to the magnitude every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class TimeRewindManager : public Component {
public:
    float Time_Scale = 1;

    // The scene's manager: the first one created that is still alive.
    static Ref<TimeRewindManager> instance;
    static TimeRewindManager* Find(World& world);

    void Awake() override;
    void Update() override;
};

}  // namespace engine
