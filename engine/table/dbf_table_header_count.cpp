#include <cstring>

#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"

namespace quorvel::engine {

// An append writes its record first and the header after it. A process
// killed between the two leaves one whole record more in the file than the
// header counts, and nothing would ever mend it: this engine and dbfread
// count the whole records, GDAL and other readers trust the header, and
// the two sides would show different records for good. So an open for
// writing brings the header into line with the whole records before
// anything else reads or writes: the interrupted append's header write,
// done now. The count is lowered the same way when the header claims
// records the file does not hold in whole, so that no reader goes looking
// for them.
//
// The header goes out exactly as an append writes it: the 32 bytes read at
// open with only the count replaced, the date of last update as read. A
// part record behind the last whole one stays as it is (it is no record:
// completing or cutting it would guess at another writer's data), and so
// does the end-of-file marker; the marker comes back behind the last whole
// record at Close, as after any write.
void TDbfTable::mendHeaderRecordCount() {
    if (readU32(header_ + kRecordCountOffset) == wholeRecordsIn(stream_.Size())) {
        return;
    }
    // Under the append lock, as an append: a writer of another process that
    // follows the same protocol may be between its record and its header.
    // When the lock stays refused, that writer's own header write is still
    // to come, and the header is left to it.
    if (!locks_.lockHeader()) {
        return;
    }
    if (shared_) {
        try {
            rereadHeader();  // that writer may have written it meanwhile
        } catch (...) {
            locks_.unlockHeader();
            throw;
        }
    }
    const std::int64_t size = stream_.Size();
    unsigned char mended[kHeaderSize];
    std::memcpy(mended, header_, sizeof mended);
    writeU32(mended + kRecordCountOffset, wholeRecordsIn(size));
    try {
        if (size >= 0 && std::memcmp(mended, header_, sizeof mended) != 0) {
            writeOrRaise(0, mended, sizeof mended);
            std::memcpy(header_, mended, sizeof mended);
        }
    } catch (...) {
        // A header written in part gets its old bytes back.
        stream_.WriteAt(0, header_, kHeaderSize);
        locks_.unlockHeader();
        throw;
    }
    locks_.unlockHeader();
}

}  // namespace quorvel::engine
