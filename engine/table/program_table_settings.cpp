#include "engine/table/program_table_settings.h"

#include "engine/table/dbf_table.h"

namespace quorvel::engine {

void configureProgramTable(TDbfTable& table, const std::string& shortDateFormat) {
    table.SetDbfVersion(xBaseVersion::xBaseIII);
    table.SetAccessMode(program_table::kAccessMode);
    table.SetLockProtocol(LockProtocolType::lpClipperLock);
    table.SetWaitBusyRes(program_table::kWaitBusyRes);
    table.SetBufferSize(program_table::kBufferSize);
    table.SetSetDeleted(true);
    table.SetTrimCType(true);
    table.SetFastPostRecord(true);
    table.SetStorageType(TProxyStreamType::pstFile);
    table.SetShortDateFormat(shortDateFormat);
}

}  // namespace quorvel::engine
