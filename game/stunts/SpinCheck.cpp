/*
 * Counts marker passages and turns a complete run into a report. Update detects entries by
 * distance and passes the marker's name to MarkerEntered, which keeps a signed count in flipValue
 * and judges it when "CHECK" arrives. Subclasses supply the two reports.
 */
#include "game/stunts/SpinCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
// "1".."4" as their number; "CHECK" (and anything else) as 0.
int markerNumber(std::string_view marker) {
    if (marker.size() == 1 && marker[0] >= '1' && marker[0] <= '4') return marker[0] - '0';
    return 0;
}
}  // namespace

void SpinCheck::MarkerEntered(std::string_view marker) {
    int a = markerNumber(marker);
    bool check = marker == "CHECK";
    if (!check && a == 0) return;
    // A count starts at an end of the ring, "1" or "4"; other markers leave it idle.
    if (flipValue == 0) {
        if (a == 1) {
            flipValue = 1;
            prevVal = 0;
        } else if (a == 4) {
            flipValue = -1;
            prevVal = 4;
        }
        return;
    }
    if (flipValue > 0) {
        if (check) {
            int counted = flipValue;
            flipValue = 0;
            if (counted >= 4 && trick) reportPositive();
        } else {
            // Turning back undoes the count: 1, 2, 2, 1 gives 1, 2, 1, 0, which is idle again.
            flipValue += a > flipValue ? 1 : -1;
        }
        return;
    }
    if (!check) {
        // Compared with the last marker, as the numbers fall here: 4, 3, 2, 1 gives -1, -2, -3,
        // -4.
        flipValue += a < prevVal ? -1 : 1;
        prevVal = a;
        return;
    }
    int counted = flipValue;
    flipValue = 0;
    if (counted <= -4) {
        if (trick) reportNegative();
    } else {
        prevVal = 0;
    }
}

void SpinCheck::Update() {
    if (!pivot) return;
    const auto& markers = pivot->transform().children();
    inside_.resize(markers.size(),
                   true);  // a marker sitting in the sensor at first has not entered
    engine::Vec3 sensor = transform().position();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        bool in = engine::Distance(markers[i]->position(), sensor) < sensorRadius;
        if (in && !inside_[i]) MarkerEntered(markers[i]->gameObject().name());
        inside_[i] = in;
    }
}
