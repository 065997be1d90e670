#pragma once
// Values that cross into the native runtime, tagged with the runtime's own type
// codes. Arrays carry their element type.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace services {

enum class NativeType {
    Void,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Object,
    Array,
};

const char* NativeTypeName(NativeType type);

// A reference to an object living in the runtime (an activity, a context).
struct NativeObject {
    int id = 0;
    std::string className;
};

// A declared parameter or result: a type, and for arrays the element type.
struct NativeSignatureType {
    NativeType type = NativeType::Void;
    NativeType element = NativeType::Void;
    bool operator==(const NativeSignatureType&) const = default;
};

struct NativeValue {
    using Data =
        std::variant<std::monostate, bool, char16_t, std::int8_t, std::uint8_t, std::int16_t,
                     std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float,
                     double, std::string, NativeObject, std::vector<NativeValue>>;

    NativeValue() = default;
    template <class T>
    NativeValue(T value) : data(std::move(value)) {}
    NativeValue(const char* text) : data(std::string(text)) {}
    NativeValue(std::vector<NativeValue> elements, NativeType elementType)
        : data(std::move(elements)), element(elementType) {}

    NativeSignatureType Signature() const;
    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }

    Data data;
    NativeType element = NativeType::Void;  // of an array
};

}  // namespace services
