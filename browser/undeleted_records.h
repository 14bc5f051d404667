#pragma once

#include <cstdint>
#include <functional>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// One pass over every record of an open table that the table's SetDeleted
// does not hide, whatever its filter, in file order: for the quick search,
// which looks at every issue while the grid's table stays filtered, on its
// record and with its views as they are. A pending edit is not seen.
void scanUndeletedRecords(
    engine::TDbfTable& table,
    const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit);

}  // namespace quorvel::browser
