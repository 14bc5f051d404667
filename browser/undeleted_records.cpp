#include "browser/undeleted_records.h"

#include "engine/table/dbf_layout.h"
#include "engine/table/dbf_table.h"

namespace quorvel::browser {

void scanUndeletedRecords(
    engine::TDbfTable& table,
    const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit) {
    const bool hideDeleted = table.SetDeleted();
    table.ScanAllRecords([&](std::uint32_t recno, const unsigned char* record) {
        if (!hideDeleted || record[0] != engine::kDeletedFlag) {
            visit(recno, record);
        }
    });
}

}  // namespace quorvel::browser
