#pragma once
// Stunt and flight payouts into the saved coin balance.
class DriftAmount;

namespace stuntcoins {

// Adds `coins` to the saved "coins" (read, add, write back, capped at the
// largest count) and to the drift scorer's total where that total is the
// coin balance (free ride); elsewhere it holds drift points and stays as it
// is. Returns the new balance.
int Pay(DriftAmount* drift, int coins);

}  // namespace stuntcoins
