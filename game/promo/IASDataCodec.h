#pragma once
// The cached catalogue as it is kept in the settings store: Base64 (standard alphabet) of
// a versioned little-endian byte layout holding every field of every record.
#include <optional>
#include <string>
#include <string_view>

#include "game/promo/IASAdData.h"

namespace promo {

std::string EncodeIASData(const AdJsonFileData& data);

struct IASDataDecode {
    enum class Status { Ok, NotBase64, LayoutChanged };
    Status status = Status::NotBase64;
    std::string message;
    AdJsonFileData data;
};

IASDataDecode DecodeIASData(std::string_view text);

}  // namespace promo
