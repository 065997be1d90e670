#pragma once
// Fades a waypoint traffic car in after it appears and out before it goes: the
// alpha of every material of its renderers (each renderer drawing its own copies,
// so one car's fade leaves the others alone). A car the camera does not see jumps
// to the end of its fade at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

class shaderAlpha : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> renderObjs;  // the car's own when empty
    float Alpha_ = 1;                                           // 0..1
    bool canChange = false;
    bool isHide = false;    // the change running fades out (else in)
    float speedChange = 5;  // per second
    bool hided = false;     // faded out
    bool firstWait = false;
    float waitFirst = 0;  // s

    void Awake() override;
    void Update() override;

    // Starts a fade out (true) or in.
    void SetAlpha(bool IsHide);

private:
    bool firstVisible() const;
    void apply();
};
