#pragma once
// Hash containers keyed by std::string that can be searched with a
// std::string_view, so a read never builds a temporary string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

struct StringKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

template <typename Value>
using StringKeyMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;
using StringKeySet = std::unordered_set<std::string, StringKeyHash, std::equal_to<>>;

}  // namespace engine
