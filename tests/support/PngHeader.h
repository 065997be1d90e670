#pragma once
// The start of a PNG file that claims a size, as Base64 text the way paintings are
// saved: enough for code that must judge a picture by its header before decoding it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Base64.h"

namespace testing_support {

inline std::string PngHeaderBase64(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return engine::Base64::Encode(bytes);
}

}  // namespace testing_support
