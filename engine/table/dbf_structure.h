#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/table/dbf_field_def.h"
#include "engine/table/dbf_layout.h"
#include "engine/table/dbf_version.h"
#include "engine/table/proxy_stream.h"

namespace quorvel::engine {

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

}  // namespace quorvel::engine
