#pragma once
// The text work behind the analytics name rules, on UTF-8 text: spaces and
// brackets (and dots, unless kept) become "_", letters become lower case, and
// the text is cut to a number of characters counted as the analytics service
// counts them (UTF-16 units), never inside a character. Bytes that are not
// UTF-8 become U+FFFD so what is sent is always valid text.
#include <cstddef>
#include <string>
#include <string_view>

namespace analytics_text {

std::string Normalise(std::string_view input, bool keepDots, std::size_t limit);

}  // namespace analytics_text
