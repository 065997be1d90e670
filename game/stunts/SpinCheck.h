#pragma once
// A sensor the marker ring of a pivot sweeps past. The markers "1".."4" and
// "CHECK" reach it in that order for a full turn one way and as "4".."1",
// "CHECK" the other way; the counter tells a full turn from a half one that
// came back. The flip and spin checkers differ only in what they report.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class tricks;

class SpinCheck : public engine::Component {
public:
    int flipValue = 0;  // markers passed one way (signed); 0 when idle
    int prevVal = 0;    // the last marker counted on the negative side
    engine::Ref<::tricks> trick;
    engine::Ref<engine::GameObject> pivot;  // its children are the markers
    float sensorRadius = 0.45f;             // m: a marker this close is in the sensor

    // Every frame: each marker that came into the sensor since the last frame.
    void Update() override;
    // A marker reached the sensor ("1".."4" or "CHECK").
    void MarkerEntered(std::string_view marker);

protected:
    virtual void reportPositive() = 0;
    virtual void reportNegative() = 0;

private:
    std::vector<bool> inside_;  // per marker, as of the last frame
};
