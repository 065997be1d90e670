#pragma once
// Undoing the five PNG row filters.
#include <cstdint>
#include <span>

namespace promo {

// Of left, above and upper-left, the one closest to left + above - upper-left.
uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c);

// Reconstructs one row in place. `prior` is the reconstructed row above (all zero above the
// first row) and has the row's length. False for a filter type other than 0 to 4.
bool ReconstructRow(uint8_t filterType, std::span<uint8_t> row, std::span<const uint8_t> prior,
                    int bytesPerPixel);

}  // namespace promo
