#pragma once
// How a C++ result type maps onto the native runtime's type codes: the twelve
// primitives, text, and arrays of those. Texts and arrays can be null, so they
// are asked for as std::optional.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "services/native/NativeValue.h"

namespace native_types {

using services::NativeType;

template <class T>
constexpr NativeType ElementCode() {
    if constexpr (std::is_same_v<T, bool>)
        return NativeType::Boolean;
    else if constexpr (std::is_same_v<T, char16_t>)
        return NativeType::Char;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return NativeType::SByte;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return NativeType::Byte;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return NativeType::Int16;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return NativeType::UInt16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return NativeType::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return NativeType::UInt32;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return NativeType::Int64;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return NativeType::UInt64;
    else if constexpr (std::is_same_v<T, float>)
        return NativeType::Single;
    else if constexpr (std::is_same_v<T, double>)
        return NativeType::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return NativeType::String;
    else
        return NativeType::Void;  // not something the runtime can hand back
}

template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <class T>
struct ArrayOf : std::false_type {};
template <class E>
struct ArrayOf<std::vector<E>> : std::true_type {
    using Element = E;
};

// The runtime call to use for a result type; Void for a type it cannot answer with.
template <class T>
constexpr services::NativeSignatureType ResultSignature() {
    if constexpr (Nullable<T>::value) {
        using Inner = typename Nullable<T>::Inner;
        if constexpr (ArrayOf<Inner>::value) {
            constexpr NativeType element = ElementCode<typename ArrayOf<Inner>::Element>();
            if constexpr (element == NativeType::Void)
                return {};
            else
                return {NativeType::Array, element};
        } else if constexpr (std::is_same_v<Inner, std::string>) {
            return {NativeType::String};
        } else {
            return {};
        }
    } else {
        return {ElementCode<T>()};
    }
}

}  // namespace native_types
