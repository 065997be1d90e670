/*
 * Restores a filtered row from left to right, adding to each byte a prediction made from bytes
 * already restored in this row and the row above. The sums wrap modulo 256.
 */
#include "game/promo/ScanlineFilter.h"

#include <cstdlib>

namespace promo {

uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c) {
    // An int lets the estimate leave the byte range: 10, 20 and 50 give -20, at distances 30, 40
    // and 70, so `a` wins.
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    // Ties go to left, then above; another order would decode differently.
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

bool ReconstructRow(uint8_t filterType, std::span<uint8_t> row, std::span<const uint8_t> prior,
                    int bytesPerPixel) {
    const size_t n = row.size();
    const size_t bpp = static_cast<size_t>(bytesPerPixel);
    uint8_t* r = row.data();
    const uint8_t* up = prior.data();
    switch (filterType) {
        case 0:
            return true;
        case 1:
            // The first pixel has no left neighbour, so its bytes stay as stored.
            for (size_t i = bpp; i < n; ++i) r[i] = static_cast<uint8_t>(r[i] + r[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) r[i] = static_cast<uint8_t>(r[i] + up[i]);
            return true;
        case 3:
            for (size_t i = 0; i < n; ++i) {
                int left = i >= bpp ? r[i - bpp] : 0;
                // The sum is halved before it is cut to a byte, so 255 and 255 average to 255.
                r[i] = static_cast<uint8_t>(r[i] + ((left + up[i]) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < n; ++i) {
                uint8_t left = i >= bpp ? r[i - bpp] : 0;
                uint8_t upperLeft = i >= bpp ? up[i - bpp] : 0;
                r[i] = static_cast<uint8_t>(r[i] + PaethPredictor(left, up[i], upperLeft));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace promo
