#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dbf_field_def.h"
#include "engine/dbf_version.h"
#include "engine/proxy_stream.h"

namespace quorvel::engine {

inline constexpr std::uint8_t kHeaderTerminator = 0x0D;
inline constexpr std::uint8_t kEndOfFileMarker = 0x1A;
inline constexpr std::uint8_t kDeletedFlag = '*';
inline constexpr std::uint8_t kLiveFlag = ' ';
inline constexpr int kHeaderSize = 32;
inline constexpr int kDescriptorSize = 32;
// dBASE 7 tables carry a further block after the header and longer descriptors.
inline constexpr int kBaseVIIExtraHeader = 36;
inline constexpr int kBaseVIIDescriptorSize = 48;

// What the header and descriptors of a table file say.
struct DbfStructure {
    unsigned char header[kHeaderSize] = {};
    VersionByteInfo format;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    std::uint8_t tableFlags = 0;
    std::vector<TDbfFieldDef> fields;
};

// The record width of a field of this letter: C and "0" use the 16-bit
// length, N and F the length byte; nullopt for a letter without a width rule.
std::optional<int> fieldWidth(char letter, int length16, int lengthByte, xBaseVersion version);

// Reads and checks the header and descriptors of an open stream. A file the
// engine cannot read safely is refused with EDatabaseError naming fileName.
DbfStructure readDbfStructure(TProxyStream& stream, const std::string& fileName);

inline std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void writeU16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
inline void writeU32(unsigned char* p, std::uint32_t v) {
    writeU16(p, v & 0xFFFF);
    writeU16(p + 2, v >> 16);
}

}  // namespace quorvel::engine
