#pragma once

#include <QStringList>

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

// Walks the table's visible records from the first to the end (First, Next until
// Eof) with its views held back, and gives the non-empty texts of one field in
// the order first met, a text that differs from an earlier one only in letter
// case left out. The views resume also when the walk fails; the table is left on
// its last visible record.
QStringList distinctFieldTexts(engine::TDbfTable& table, int field, const store::TextCodec& codec);

}  // namespace quorvel::browser
