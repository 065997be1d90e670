#pragma once
// The catalogue as the cross-promotion server sends it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace promo {

struct JsonSlotData {
    // Texts are absent when the server sent null or left them out.
    std::optional<std::string> slotid;
    int adid = 0;
    int64_t updatetime = 0;
    bool active = false;
    std::optional<std::string> adurl;
    std::optional<std::string> imgurl;
    std::optional<std::string> animated_imgurl;
};

struct JsonFileData {
    std::vector<JsonSlotData> slots;
};

struct CatalogueParse {
    enum class Status { Ok, Invalid, Absent, NoSlots };
    Status status = Status::Invalid;
    std::string message;  // what is wrong, for Invalid
    JsonFileData data;
};

// Fields of the wrong type make the whole text invalid; a text field that is null or
// missing is left for the caller to report.
CatalogueParse ParseCatalogue(std::string_view body);

}  // namespace promo
