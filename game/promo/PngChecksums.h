#pragma once
// The two checksums a PNG file carries: CRC-32 per chunk and Adler-32 per zlib stream.
#include <array>
#include <cstdint>
#include <span>

namespace promo {

// The 256-entry table of the PNG standard (reflected polynomial 0xEDB88320).
const std::array<uint32_t, 256>& CrcTable();

// Continues a CRC-32 over more bytes; start with 0.
uint32_t UpdateCrc32(uint32_t crc, std::span<const uint8_t> bytes);
// Continues an Adler-32 over more bytes; start with 1.
uint32_t UpdateAdler32(uint32_t adler, std::span<const uint8_t> bytes);

// Each result is the 4 big-endian bytes a PNG or zlib stream stores.
std::array<uint8_t, 4> CalculateCRC(std::span<const uint8_t> input);
std::array<uint8_t, 4> CalculateChunkCRC(std::span<const uint8_t> typeBytes,
                                         std::span<const uint8_t> dataBytes);
std::array<uint8_t, 4> CalculatezlibChecksum(std::span<const uint8_t> data);

}  // namespace promo
