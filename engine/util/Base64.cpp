/*
 * Converts between bytes and Base64 text, three bytes to four characters of six bits each. Both
 * Encode overloads share one routine; Decode looks characters up in a reverse table built at
 * compile time and returns nullopt at the first bad one.
 */
#include "engine/util/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // Bytes outside the alphabet, '=' among them, stay invalid; 256 entries cover every byte
    // value.
    table.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> kDecode = MakeDecodeTable();

std::string EncodeBytes(const unsigned char* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve 8 characters.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        size_t left = size - i;
        // Three bytes form one 24-bit number: "Man" is 0x4D616E, which splits into 19, 22, 5 and
        // 46, giving "TWFu". A lone "M" gives "TQ==".
        std::uint32_t group = data[i] << 16;
        if (left > 1) group |= data[i + 1] << 8;
        if (left > 2) group |= data[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    return EncodeBytes(bytes.data(), bytes.size());
}

std::string Base64::Encode(std::string_view bytes) {
    return EncodeBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // The length is a multiple of four here, so non-empty text has a character before the last.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Only the last group may be short, so an '=' in an earlier group is looked up and
        // rejected.
        size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            int value = j < digits ? kDecode[static_cast<unsigned char>(text[i + j])] : 0;
            if (value == kInvalid) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits > 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (digits > 3) out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

}  // namespace engine
