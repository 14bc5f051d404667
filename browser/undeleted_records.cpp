#include "browser/undeleted_records.h"

#include "engine/access_mode.h"
#include "engine/dbf_table.h"

namespace quorvel::browser {

void scanUndeletedRecords(
    engine::TDbfTable& table,
    const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit) {
    if (table.StorageType() != engine::TProxyStreamType::pstFile) {
        table.ScanVisibleRecords(visit);
        return;
    }
    engine::TDbfNtxTable reader(table.Name());
    reader.SetDBFFileName(table.DBFFileName());
    reader.SetAccessMode(engine::TAccessMode::kShareDenyNone);
    reader.SetDbfVersion(table.DbfVersion());
    reader.SetBufferSize(table.BufferSize());
    reader.SetSetDeleted(table.SetDeleted());
    reader.SetTrimCType(table.TrimCType());
    reader.Open();
    reader.ScanVisibleRecords(visit);
    reader.Close();
}

}  // namespace quorvel::browser
