#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace promo {

// Counts the fcTL chunks and collects their delays in seconds, walking chunks from byte 8
// without checking CRCs. The walk stops quietly at the first chunk that does not fit the
// file; the full parser reports such damage.
void GetBasicPNGInfo(std::span<const uint8_t> bytes, int& totalFrames,
                     std::vector<float>& frameTimes);

// A delay of n/d seconds; a denominator of 0 means hundredths.
float FrameDelaySeconds(uint16_t numerator, uint16_t denominator);

}  // namespace promo
