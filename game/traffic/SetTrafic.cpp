/*
 * Passes the mission's choice to the spawner through static flags; it must wake after
 * TorviFastTraffic, whose Awake clears both.
 */
#include "game/traffic/SetTrafic.h"

#include "game/traffic/TorviFastTraffic.h"

void SetTrafic::Awake() {
    TorviFastTraffic::desibleSpawn = disableTraffic;
    TorviFastTraffic::inMission = true;
}
