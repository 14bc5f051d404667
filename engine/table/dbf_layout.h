#pragma once

// The byte layout of a dBASE table file: sizes, offsets and marks of the
// header, the field descriptors and the records, and the little-endian
// integers they hold. Everything that reads or writes those bytes directly
// (the engine, the tool's info command) takes its numbers from here.

#include <cstdint>

namespace quorvel::engine {

// ---- the header, at offset 0 ----------------------------------------------------
inline constexpr int kHeaderSize = 32;
inline constexpr int kVersionOffset = 0;        // 1 byte: the format
inline constexpr int kUpdateDateOffset = 1;     // 3 bytes: year - 1900, month, day
inline constexpr int kRecordCountOffset = 4;    // 4 bytes
inline constexpr int kHeaderLengthOffset = 8;   // 2 bytes: where record 1 starts
inline constexpr int kRecordLengthOffset = 10;  // 2 bytes, deletion flag included
inline constexpr int kTableFlagsOffset = 28;    // 1 byte: TTableFlag bits
inline constexpr int kCodePageMarkOffset = 29;  // 1 byte
// dBASE 7 tables carry a further block after the header and longer descriptors.
inline constexpr int kBaseVIIExtraHeader = 36;

// ---- a field descriptor, from offset 32 on ------------------------------------------
inline constexpr int kDescriptorSize = 32;
inline constexpr int kFieldNameOffset = 0;  // NUL-filled
inline constexpr int kFieldNameSize = 11;
inline constexpr int kFieldTypeOffset = 11;  // the type letter
inline constexpr int kExtendTypeOffset = 12;
inline constexpr int kFieldLengthOffset = 16;    // C and "0": low byte of 16 bits
inline constexpr int kFieldDecimalsOffset = 17;  // C and "0": high byte of the length
inline constexpr int kFieldFlagsOffset = 18;     // TFieldFlag bits
inline constexpr int kAutoIncNextOffset = 19;    // 4 bytes
inline constexpr int kAutoIncStepOffset = 23;
inline constexpr int kBaseVIIDescriptorSize = 48;
inline constexpr int kBaseVIIFieldNameSize = 32;
inline constexpr int kBaseVIIFieldTypeOffset = 32;
inline constexpr int kBaseVIIFieldLengthOffset = 33;
inline constexpr int kBaseVIIFieldDecimalsOffset = 34;
inline constexpr int kBaseVIIAutoIncNextOffset = 40;

// ---- marks ----------------------------------------------------------------------------
inline constexpr std::uint8_t kHeaderTerminator = 0x0D;  // after the last descriptor
inline constexpr std::uint8_t kEndOfFileMarker = 0x1A;   // after the last record
inline constexpr std::uint8_t kDeletedFlag = '*';        // record byte 0
inline constexpr std::uint8_t kLiveFlag = ' ';

// ---- little-endian integers -------------------------------------------------------------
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
