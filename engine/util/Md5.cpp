/*
 * Hashes a byte span or a string's bytes through OpenSSL's one-shot EVP call, then hands back the
 * raw digest or spells it as hexadecimal text.
 */
#include "engine/util/Md5.h"

#include <openssl/evp.h>

#include "engine/core/Log.h"

namespace engine {

Md5::Digest Md5::Compute(const void* data, size_t size) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        // Failure reaches the caller only as sixteen zero bytes, which the hex forms turn into 32
        // zeros; the log holds the reason.
        Debug::LogError("Md5: the digest could not be computed");
        digest.fill(0);
    }
    return digest;
}

std::string Md5::ToHex(const Digest& digest, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        // High nibble first, so 0x3A becomes "3a" or "3A".
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

Md5::Digest Md5::Of(std::span<const std::uint8_t> bytes) {
    return Compute(bytes.data(), bytes.size());
}

Md5::Digest Md5::Of(std::string_view bytes) {
    return Compute(bytes.data(), bytes.size());
}

std::string Md5::Hex(std::span<const std::uint8_t> bytes) {
    return ToHex(Of(bytes), false);
}

std::string Md5::Hex(std::string_view bytes) {
    return ToHex(Of(bytes), false);
}

std::string Md5::HexUpper(std::string_view bytes) {
    return ToHex(Of(bytes), true);
}

}  // namespace engine
