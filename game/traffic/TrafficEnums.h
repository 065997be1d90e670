#pragma once
// The settings and answers of lane traffic, with the values the level data stores.

enum class ActionWhenHit {
    NothingIgnoreCollisions = 0,
    StopBecomePhysical = 1,
    SmartAIDynamicallyRejoin = 2,
};

enum class ActionWhenFar {
    MoveInactiveUnderground = 0,
    DisableObject = 1,  // the far vehicle stays where it is, switched off
};

enum class UpdateModes {
    Update = 0,       // in the per-frame step
    FixedUpdate = 1,  // in the physics step
};

// Why a vehicle may not move on: a player ahead, another traffic vehicle, or nothing.
enum class BlockageType {
    Player = 0,
    AI = 1,
    PlayerSiren = 2,  // declared for sirens; nothing here reports it
    None = 3,
};

const char* BlockageName(BlockageType type);
