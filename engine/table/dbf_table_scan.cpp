#include <cstring>

#include "engine/errors.h"
#include "engine/table/dbf_mem_mgr.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"

namespace quorvel::engine {

namespace {
// Large enough that a read costs little next to the records it brings, small
// enough to stay in the processor's cache between the read and the tests,
// and few fresh pages for a table's first pass.
constexpr std::uint32_t kScanBytes = 256u << 10;
}  // namespace

void TDbfTable::ScanVisible(const std::function<void(std::uint32_t)>& visit) {
    ScanVisibleRecords([&visit](std::uint32_t recno, const unsigned char*) { visit(recno); });
}

void TDbfTable::ScanVisibleRecords(
    const std::function<void(std::uint32_t, const unsigned char*)>& visit) {
    scanRecords(visit, true);
}

void TDbfTable::ScanAllRecords(
    const std::function<void(std::uint32_t, const unsigned char*)>& visit) {
    scanRecords(visit, false);
}

void TDbfTable::scanRecords(const std::function<void(std::uint32_t, const unsigned char*)>& visit,
                            bool visibleOnly) {
    checkActive();
    const std::uint32_t perBlock = std::max<std::uint32_t>(kScanBytes / recordLength_, 1);
    const std::size_t blockBytes = static_cast<std::size_t>(perBlock) * recordLength_;
    // A scan started by a visitor of another one reads into a block of its own.
    DbfBlock ownBlock;
    DbfBlock& block = scanning_ ? ownBlock : scanBlock_;
    if (block.size() != blockBytes) {
        block.allocate(blockBytes, this, "TDbfTable.ScanVisible");
    }
    struct ScanningFlag {
        bool& flag;
        bool saved;
        ~ScanningFlag() { flag = saved; }
    } scanning{scanning_, scanning_};
    scanning_ = true;
    // Without a filter the test is the deletion flag alone, done here rather
    // than in a call per record.
    const bool filterTest = visibleOnly && filtered_;
    const bool hideDeleted = visibleOnly && setDeleted_;
    const std::uint32_t total = countRecords();
    for (std::uint32_t first = 1; first <= total;) {
        const std::uint32_t want = std::min(perBlock, total - first + 1);
        const std::int64_t got = stream_.ReadAt(recordOffset(first), block.data(),
                                                static_cast<std::int64_t>(want) * recordLength_);
        const std::uint32_t records = got > 0 ? static_cast<std::uint32_t>(got / recordLength_) : 0;
        for (std::uint32_t i = 0; i < records; ++i) {
            const unsigned char* record = block.data() + static_cast<size_t>(i) * recordLength_;
            const bool visible =
                filterTest ? isVisible(record) : !(hideDeleted && record[0] == kDeletedFlag);
            if (visible) {
                visit(first + i, record);
            }
        }
        if (records < want) {
            break;  // the file ended early (or could not be read further)
        }
        first += records;
    }
}

std::vector<std::uint32_t> TDbfTable::VisibleRecordNumbers() {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(countRecords());
    ScanVisible([&](std::uint32_t recno) { numbers.push_back(recno); });
    return numbers;
}

bool TDbfTable::ReadRecordBytes(std::uint32_t recno, std::string& out) {
    checkActive();
    if (recno == 0) {
        return false;
    }
    out.resize(recordLength_);
    if (stream_.ReadAt(recordOffset(recno), out.data(), recordLength_) !=
        static_cast<std::int64_t>(recordLength_)) {
        out.clear();
        return false;
    }
    return true;
}

bool TDbfTable::IsRecordVisible(std::uint32_t recno) {
    std::string record;
    if (!ReadRecordBytes(recno, record)) {
        return false;
    }
    return isVisible(reinterpret_cast<const unsigned char*>(record.data()));
}

std::string TDbfTable::FieldTextOf(const std::string& recordBytes, int field) const {
    Fields(field);  // refuses a closed table and a field that does not exist
    if (recordBytes.size() < recordLength_) {
        return std::string();
    }
    return textOf(reinterpret_cast<const unsigned char*>(recordBytes.data()), field);
}

std::string TDbfTable::FieldTextOf(const unsigned char* record, int field) const {
    Fields(field);
    return record ? textOf(record, field) : std::string();
}

}  // namespace quorvel::engine
