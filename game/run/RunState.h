#pragma once
// The game's class-level state: the fields that live for the whole app run
// (Config's run state, GameManager's items, the menu's and the in-game
// controller's flags, slow motion's shared switches, the service managers'
// instances and events). RunState::Reset puts all of it back to its start
// values; the program calls it once at start and every test fixture before it
// builds a world.
//
// A new class-level field gets its start value in RunState.cpp, next to the
// others of its class (or in that class's own ResetClassState, called from there).
namespace RunState {

void Reset();

}  // namespace RunState
