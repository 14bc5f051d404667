#pragma once

#include <QStringList>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

// Goes over the table's visible records from the first to the end with its
// views held back, and gives the non-empty texts of one field in the order
// first met, a text that differs from an earlier one only in letter case left
// out. The records are read in one pass over the file rather than by walking
// the cursor; the table is then left on its last visible record, as a walk
// would leave it. The views resume also when the pass fails.
QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec);

}  // namespace quorvel::browser
