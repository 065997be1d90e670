#pragma once
// Physics layers of the cars: the player's cars and the traffic. The city's
// roads, buildings and props stay on the default layer 0.

constexpr int kPlayerCarLayer = 8;
constexpr int kTrafficCarLayer = 9;
