#pragma once

#include <cstdint>
#include <optional>

namespace quorvel::engine {

// The table formats the engine knows (the table's DbfVersion).
enum class xBaseVersion {
    xUnknown,
    xClipper,
    xBaseIII,
    xBaseIV,
    xBaseV,
    xFoxPro,
    xBaseVII,
    xVisualFoxPro,
};

// Memo companion that a version byte announces.
enum class MemoKind { none, dbt, fpt };

struct VersionByteInfo {
    xBaseVersion version = xBaseVersion::xUnknown;
    MemoKind memo = MemoKind::none;
};

// The format of a version byte; nullopt for a byte the engine refuses.
std::optional<VersionByteInfo> versionFromByte(std::uint8_t byte);

// Order of formats for the "must be greater then" rules.
int versionRank(xBaseVersion version);

}  // namespace quorvel::engine
