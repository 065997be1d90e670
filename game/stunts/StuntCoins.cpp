/*
 * Credits payouts to the saved coin count.
 */
#include "game/stunts/StuntCoins.h"

#include <algorithm>

#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"
#include "game/drive/DriftAmount.h"

namespace stuntcoins {

int Pay(DriftAmount* drift, int coins) {
    using engine::PlayerPrefs;
    // Summed in 64 bits, so a balance near kIntMax is capped below instead of overflowing; a
    // negative payout adds nothing.
    long long sum = (long long)PlayerPrefs::GetCount(Keys::coins, 0) + std::max(coins, 0);
    int balance = int(std::min<long long>(sum, PlayerPrefs::kIntMax));
    PlayerPrefs::SetInt(Keys::coins, balance);
    if (drift && drift->isFreeRide) drift->allScore = balance;
    return balance;
}

}  // namespace stuntcoins
