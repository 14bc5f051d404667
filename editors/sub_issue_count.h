#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::editors {

// How many sub-issues (records not deleted) carry the main issue identifier
// `issueId` (the table's bytes, as GetEditText gives them); nothing when the
// sub-issue table is not open. The sub grid's filter does not change the
// count: narrowed to this issue or off, one pass reads it as it is; any other
// filter is switched off for the pass, with the grid held back, and on again.
// The cursor stays where it is.
std::optional<std::uint32_t> countSubIssues(engine::TDbfTable& subdb, const store::TextCodec& codec,
                                            const std::string& issueId);

}  // namespace quorvel::editors
