/*
 * Runs the lights of one junction from a single clock. Each frame the clock is turned into a green
 * phase or -1, and that result opens or closes the phases' roads and switches the lamps. The roads
 * are written on every pass, the lamps only when the phase changes.
 */
#include "game/traffic/TrafficSignal.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/traffic/TrafficLaneManager.h"

void TrafficSignal::Start() {
    time_ = CycleOffset;
    apply();
}

void TrafficSignal::Update() {
    time_ += engine::Time::deltaTime();
    apply();
}

int TrafficSignal::GreenPhase() const {
    const int phases = int(PhaseRoads.size());
    const float slot = GreenTime + ClearanceTime;
    // An empty cycle would make the fmod below divide by zero; -1 matches no phase, so all of them
    // stay red.
    if (phases == 0 || slot <= 0) return -1;
    // With two phases of 12 + 3 s the cycle is 30 s: at 47 s t is 17, phase 1 is 2 s in and green;
    // at 58 s t is 28, 13 s in, so -1.
    const float t = std::fmod(std::max(time_, 0.0f), slot * float(phases));
    const int phase = std::min(int(t / slot), phases - 1);
    return t - float(phase) * slot < GreenTime ? phase : -1;
}

void TrafficSignal::apply() {
    const int green = GreenPhase();
    // The roads are set every frame: choosing a map opens every road again.
    if (TrafficLaneManager* manager = TrafficLaneManager::Instance.get())
        if (MapTrafficData* map = manager->ActiveMapTrafficData)
            for (std::size_t p = 0; p < PhaseRoads.size(); ++p)
                for (int road : PhaseRoads[p])
                    if (road >= 0 && road < int(map->RoadData.size()))
                        map->RoadData[std::size_t(road)].RoadClosed = int(p) != green;
    // shownPhase_ starts at -2, which GreenPhase never returns, so the first call always sets the
    // lamps.
    if (green == shownPhase_) return;
    shownPhase_ = green;
    auto show = [](const std::vector<std::vector<engine::Ref<engine::GameObject>>>& lamps,
                   std::size_t phase, bool on) {
        if (phase >= lamps.size()) return;
        for (const auto& lamp : lamps[phase])
            if (engine::GameObject* go = lamp.get()) go->SetActive(on);
    };
    for (std::size_t p = 0; p < PhaseRoads.size(); ++p) {
        show(GreenLamps, p, int(p) == green);
        show(RedLamps, p, int(p) != green);
    }
}
