#pragma once
// The parts chosen in the garage on the car a drive spawns: its rims in their
// colour, and its spoiler mount wearing the chosen spoiler (spoilerCar).
// Unique vehicles have none.
namespace engine {
class GameObject;
}

void FitGarageParts(engine::GameObject& car, int carIndex);
