#pragma once
// A catalogue slot id such as "1a" or "2b": the digits give the shape, the letter the advert.
#include <string_view>

namespace promo {

struct SlotId {
    enum class Status { Ok, BadInt, BadChar };
    Status status = Status::BadInt;
    int slotInt = 0;
    char16_t slotChar = 0;
};

// Digits that form no int (none, or too many) give BadInt; anything but exactly one letter
// gives BadChar. Other characters are ignored.
SlotId SplitSlotId(std::string_view slotid);

}  // namespace promo
