#pragma once

#include <QStringList>

#include <vector>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::editors {

// The value lists of an editor's show step: for each of `fields`, the distinct
// non-empty texts over the table's visible records (through its filter, deleted
// records hidden), in the order first met, a text that differs from an earlier
// one only in letter case left out. All fields are gathered in one pass over the
// file that never moves the cursor, so the current record stays where it was
// and the grid bound to the table is not redrawn.
std::vector<QStringList> visibleFieldValues(engine::TDbfTable& table,
                                            const std::vector<int>& fields,
                                            const store::TextCodec& codec);

}  // namespace quorvel::editors
