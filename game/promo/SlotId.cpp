/*
 * Gathers the digits and letters of an id wherever they stand, then checks each group, so "1a2"
 * gives 12 and 'a'.
 */
#include "game/promo/SlotId.h"

#include <cctype>
#include <charconv>
#include <string>

namespace promo {

SlotId SplitSlotId(std::string_view slotid) {
    std::string digits, letters;
    for (char c : slotid) {
        // The character tests are undefined for negative values, which a plain char may hold.
        auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u))
            digits += c;
        else if (std::isalpha(u))
            letters += c;
    }
    SlotId id;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id.slotInt);
    // Digits are judged first, so an id wrong in both ways reports BadInt.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        id.status = SlotId::Status::BadInt;
        return id;
    }
    if (letters.size() != 1) {
        id.status = SlotId::Status::BadChar;
        return id;
    }
    id.slotChar = static_cast<char16_t>(static_cast<unsigned char>(letters[0]));
    id.status = SlotId::Status::Ok;
    return id;
}

}  // namespace promo
