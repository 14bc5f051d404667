#include "engine/table/dbf_version.h"

namespace quorvel::engine {

std::optional<VersionByteInfo> versionFromByte(std::uint8_t byte) {
    switch (byte) {
        case 0x03:
            return VersionByteInfo{xBaseVersion::xBaseIII, MemoKind::none};
        case 0x04:
            return VersionByteInfo{xBaseVersion::xBaseVII, MemoKind::none};
        case 0x07:
            return VersionByteInfo{xBaseVersion::xClipper, MemoKind::none};
        case 0x30:
        case 0x31:
            return VersionByteInfo{xBaseVersion::xVisualFoxPro, MemoKind::fpt};
        case 0x7B:
        case 0x8E:
            return VersionByteInfo{xBaseVersion::xBaseIV, MemoKind::none};
        case 0x8B:
            return VersionByteInfo{xBaseVersion::xBaseIV, MemoKind::dbt};
        case 0x83:
            return VersionByteInfo{xBaseVersion::xBaseIII, MemoKind::dbt};
        case 0x8C:
            return VersionByteInfo{xBaseVersion::xBaseVII, MemoKind::dbt};
        case 0xF5:
            return VersionByteInfo{xBaseVersion::xFoxPro, MemoKind::fpt};
        default:
            return std::nullopt;
    }
}

int versionRank(xBaseVersion version) {
    switch (version) {
        case xBaseVersion::xUnknown:
            return 0;
        case xBaseVersion::xClipper:
            return 1;
        case xBaseVersion::xBaseIII:
            return 2;
        case xBaseVersion::xBaseIV:
            return 3;
        case xBaseVersion::xBaseV:
            return 4;
        case xBaseVersion::xFoxPro:
            return 5;
        case xBaseVersion::xBaseVII:
            return 6;
        case xBaseVersion::xVisualFoxPro:
            return 7;
    }
    return 0;
}

}  // namespace quorvel::engine
