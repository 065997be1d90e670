#pragma once
// The life of a waypoint traffic car: its placement on the road at the spawn
// waypoint (facing the next one, set on the ground under it), and once a second
// the check that removes it when spawning is off or, faded out, when it is
// beyond hideDistance from the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class TorviFastTraffic;
class shaderAlpha;
class wayDiabler;

class InstDestroyTraffic : public engine::Component {
public:
    bool fullInst = false;  // placement done
    engine::Ref<TorviFastTraffic> trafficManager;
    engine::Ref<shaderAlpha> shader;
    engine::Ref<engine::GameObject> playerCamera;
    float distanceNow = 0, hideDistance = 230;
    bool goHide = false;
    bool canSetPos = true;
    engine::Ref<engine::GameObject> SP, SPLook;  // the spawn waypoint and the one to face
    engine::Ref<engine::GameObject> tg1, tg2;    // two ground sample points on the car
    engine::Vec3 tg1pos, tg2pos;
    float angleSpawn = 0;  // degrees
    float addYspawn = 0;   // m above the ground
    engine::Vec3 YhitSpawn;
    bool spawnAtSpeed = false;
    int layerMaskSpawn = 1 << 0;
    engine::Ref<wayDiabler> wayDisabler;
    bool setByTrafficManager = false;
    engine::Ref<engine::GameObject> firstCkechPoint, secondCheckPoint;
    bool canRepiat = false;
    float waitRepiat = 1;  // s
    bool USEROT = true;    // keep the ground's pitch
    bool DebugMode = false;

    void Update() override;
    void OnDestroy() override;

    void SpawnLocate();
    // Faces SPLook (about the vertical); with spawnAtSpeed, a push forward.
    void spawnPos();
    // Takes the car out of the traffic: the spawner's count, the spawn blocker, the object.
    void Remove();

private:
    void check();
    void faceLook();
    engine::Ref<engine::GameObject> marker_;  // "SPWN": where the car was set down
    bool removed_ = false;
};
