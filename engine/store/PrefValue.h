#pragma once
// One stored setting: the type travels with the value, so an int never reads
// back as a float or a string.
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

// The type codes kept in the database next to each value; they must never change.
enum class PrefType : int { Int = 1, Float = 2, String = 3 };

inline PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index() + 1);
}

}  // namespace engine
