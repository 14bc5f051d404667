#pragma once

#include <cstdint>
#include <functional>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// One pass over every record of an open table's file that the table's
// SetDeleted does not hide, whatever its filter, in file order: for the
// quick search, which looks at every issue while the grid's table stays
// filtered, on its record and with its views as they are.
//
// The pass reads the file through an opening of its own, for reading only
// and without a share lock, so it opens beside the table's exclusive one and
// sees what the table has written (not a pending edit). A table that is not
// kept in a file is walked through its own filter instead.
void scanUndeletedRecords(
    engine::TDbfTable& table,
    const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit);

}  // namespace quorvel::browser
