/*
 * Turns the server's text into a CatalogueParse without letting a parse or type error escape as an
 * exception. The text is parsed under a depth limit, then the root and the slots list are checked,
 * and each slot is read through small typed readers that throw on a wrong type. The status starts
 * as Invalid and becomes Ok only at the very end, so an early return needs to set just a message.
 */
#include "game/promo/JsonFileData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace promo {
namespace {

using nlohmann::json;

// Nesting deeper than this is no catalogue; refusing it keeps the parser's stack small.
constexpr int kMaxDepth = 16;

// Null and missing both give nullopt; an empty string is kept as a text, and any other type
// throws.
std::optional<std::string> Text(const json& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
    return found->get<std::string>();
}

// Null or missing gives 0. A value such as 1.0 is refused, because it is not stored as an integer.
template <class T>
T Number(const json& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) return T{};
    if (!found->is_number_integer())
        throw std::invalid_argument(std::string(key) + " is not a whole number");
    // Unsigned values are compared as uint64_t, since a very large one would turn negative in
    // int64_t. For an int, 3000000000 exceeds 2147483647 and throws.
    if (found->is_number_unsigned()) {
        auto value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            throw std::invalid_argument(std::string(key) + " is out of range");
        return static_cast<T>(value);
    }
    auto value = found->get<int64_t>();
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw std::invalid_argument(std::string(key) + " is out of range");
    return static_cast<T>(value);
}

bool Flag(const json& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.end() || found->is_null()) return false;
    if (!found->is_boolean())
        throw std::invalid_argument(std::string(key) + " is not true or false");
    return found->get<bool>();
}

}  // namespace

CatalogueParse ParseCatalogue(std::string_view body) {
    CatalogueParse result;
    json document;
    try {
        int depth = 0;
        bool tooDeep = false;
        // The outermost object or list arrives with d = 0 and counts as level 1, so the 17th level
        // trips the limit. Returning false drops values but does not stop the parser.
        json::parser_callback_t limitDepth = [&](int d, json::parse_event_t event, json&) {
            if (event == json::parse_event_t::object_start ||
                event == json::parse_event_t::array_start)
                depth = d + 1;
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        };
        document = json::parse(body.begin(), body.end(), limitDepth);
        // Must come before the null test: a document dropped by the callback ends up null and
        // would pass for Absent.
        if (tooDeep) {
            result.message = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return result;
        }
    } catch (const json::exception& e) {
        result.message = e.what();
        return result;
    }
    if (document.is_null()) {
        result.status = CatalogueParse::Status::Absent;
        return result;
    }
    if (!document.is_object()) {
        result.message = "the catalogue is not an object";
        return result;
    }
    auto slots = document.find("slots");
    // A missing, null or empty list is NoSlots; any other type is Invalid.
    if (slots == document.end() || slots->is_null() || (slots->is_array() && slots->empty())) {
        result.status = CatalogueParse::Status::NoSlots;
        return result;
    }
    if (!slots->is_array()) {
        result.message = "slots is not a list";
        return result;
    }
    try {
        for (const json& entry : *slots) {
            if (!entry.is_object()) throw std::invalid_argument("a slot is not an object");
            JsonSlotData slot;
            slot.slotid = Text(entry, "slotid");
            slot.adid = Number<int>(entry, "adid");
            slot.updatetime = Number<int64_t>(entry, "updatetime");
            slot.active = Flag(entry, "active");
            slot.adurl = Text(entry, "adurl");
            slot.imgurl = Text(entry, "imgurl");
            slot.animated_imgurl = Text(entry, "animated_imgurl");
            result.data.slots.push_back(std::move(slot));
        }
    } catch (const std::exception& e) {
        result.message = e.what();
        // One bad slot voids the catalogue, so the slots read before it are dropped too.
        result.data.slots.clear();
        return result;
    }
    result.status = CatalogueParse::Status::Ok;
    return result;
}

}  // namespace promo
