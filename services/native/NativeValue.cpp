/*
 * Turns a value's active variant alternative into a type code, and a type code into its printed
 * name.
 */
#include "services/native/NativeValue.h"

namespace services {

const char* NativeTypeName(NativeType type) {
    // Indexed by the enum's number, so a new NativeType needs its name at the same position.
    static constexpr const char* kNames[] = {
        "void", "boolean", "char",  "sbyte", "byte",   "short",  "ushort", "int",
        "uint", "long",    "ulong", "float", "double", "String", "Object", "array"};
    return kNames[static_cast<int>(type)];
}

NativeSignatureType NativeValue::Signature() const {
    // The variant's alternatives are listed in the order of NativeType.
    static constexpr NativeType kTypes[] = {
        NativeType::Void,   NativeType::Boolean, NativeType::Char,   NativeType::SByte,
        NativeType::Byte,   NativeType::Int16,   NativeType::UInt16, NativeType::Int32,
        NativeType::UInt32, NativeType::Int64,   NativeType::UInt64, NativeType::Single,
        NativeType::Double, NativeType::String,  NativeType::Object, NativeType::Array};
    // An int32 is alternative 7, counting from 0, so it reads kTypes[7], Int32.
    NativeType type = kTypes[data.index()];
    // Non-arrays report Void as their element, so their signatures compare equal whatever
    // `element` holds.
    return {type, type == NativeType::Array ? element : NativeType::Void};
}

}  // namespace services
