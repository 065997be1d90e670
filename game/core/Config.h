#pragma once
// The run state shared by the whole game (class-level fields that live for the
// app run) and, as a component, the start-up that fills it from saved progress.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"

class stoptime;

class Config : public engine::Component {
public:
    // Tunables of the configuration object.
    int quality = 2;  // the tunable of this object; Awake copies it into Quality
    bool deletePrefs = false;

    void Awake() override;

    static void saveStars();
    static void loadStars();

    // Class-level run state, in declaration order (start values: game/run/RunState.cpp).
    static engine::MeshDataPtr currentSpoiler;
    static bool wasPreview;
    static bool isSwipe;
    static float volume;
    static float musicVolume;
    static float saveVolume;
    static float saveMusic;
    static int car;
    static int Quality;  // the run's graphics level, read by the camera scripts
    static float fuelNow;
    static float fuelMax;
    static int stars;
    static int w1count;
    static int w2count;
    static int w3count;
    static int loadingIcon;
    static int difficult;
    static bool isMan;
    static bool isGarage;
    static int SelectedMap;
    static int mapMode;
    static bool multiplayer;
    static int mapNumber;
    static bool freeRide;
    static std::string rateLink;
    static std::array<int, 4> aiCarsIds;
    static bool retryAdShowed;
    static int musicN;
    static engine::Ref<stoptime> stopTime;
};
