/*
 * Packs one stream into a compound file, working out the sector layout only once the stream's
 * length is known. write collects bytes in head_ until the cut-off, then startLargeStream sends
 * them on and later bytes go straight to the sink. finish takes the large or the small route, and
 * both build their sectors with the same directory, header and allocation helpers. Sector numbers
 * count from the end of the header, so sector n begins at file offset (n + 1) * 512. finish is the
 * last call, since it places the tables directly after the data.
 */
#include "export/compound_file_writer.h"

#include <vector>

namespace quorvel::exports {

namespace {

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
// 128 four-byte entries fit in a sector.
constexpr std::uint32_t kEntriesPerSector = CompoundFileWriter::kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kDirectoryEntrySize = 128;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;
constexpr std::uint8_t kBlack = 1;
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

void u16(std::string& out, std::uint32_t v) {
    appendLittleEndian(out, v, 2);
}
void u32(std::string& out, std::uint32_t v) {
    appendLittleEndian(out, v, 4);
}

// Rounds up: 512 bytes take one 512-byte sector, 513 take two, and 0 bytes take none.
std::uint32_t sectorsFor(std::uint64_t bytes, std::uint32_t sectorSize) {
    return static_cast<std::uint32_t>((bytes + sectorSize - 1) / sectorSize);
}

// The size is the block's total length, not the amount to add, so callers pass the offset at which
// the next field starts. A longer block would be cut.
void padTo(std::string& block, std::size_t size, char fill = '\0') {
    block.resize(size, fill);
}

// Builds one 128-byte entry, whose fields must keep this order because readers find them by
// offset. The name has room for 31 characters and a closing zero.
std::string directoryEntry(const std::u16string& name, std::uint8_t type, std::uint32_t child,
                           const std::string& classId, std::uint32_t start, std::uint64_t size) {
    std::string entry;
    for (char16_t c : name) {
        u16(entry, c);
    }
    padTo(entry, 64);
    // The length is in bytes and includes the closing zero: the 10 characters of "Root Entry" give
    // 22.
    u16(entry, static_cast<std::uint32_t>((name.size() + 1) * 2));
    entry += static_cast<char>(type);
    entry += static_cast<char>(kBlack);
    u32(entry, kNoStream);  // left sibling
    u32(entry, kNoStream);  // right sibling
    u32(entry, child);
    std::string id = classId;
    padTo(id, 16);
    entry += id;
    u32(entry, 0);      // state bits
    padTo(entry, 116);  // creation and modification times: none
    u32(entry, start);
    appendLittleEndian(entry, size, 8);
    return entry;
}

// Unused entries still need their three links set to kNoStream, because a zero there would refer
// to entry 0, the root.
std::string emptyDirectoryEntry() {
    std::string entry(64 + 2 + 2, '\0');
    u32(entry, kNoStream);
    u32(entry, kNoStream);
    u32(entry, kNoStream);
    padTo(entry, kDirectoryEntrySize);
    return entry;
}

}  // namespace

CompoundFileWriter::CompoundFileWriter(std::ostream& out, std::u16string streamName,
                                       std::string rootClassId)
    : sink_(out), streamName_(std::move(streamName)), rootClassId_(std::move(rootClassId)) {}

void CompoundFileWriter::write(std::string_view bytes) {
    size_ += bytes.size();
    if (large_) {
        sink_.write(bytes);
        return;
    }
    head_.append(bytes);
    // A stream of exactly 4096 bytes already counts as large. The switch is made once and is not
    // undone.
    if (head_.size() >= kMiniStreamCutoff) {
        startLargeStream();
    }
}

void CompoundFileWriter::startLargeStream() {
    // From here on stream offset 0 lies at file offset 512, which is why patch adds kSectorSize.
    large_ = true;
    // The header is written last, over this place.
    sink_.write(std::string(kSectorSize, '\0'));
    sink_.write(head_);
    head_.clear();
    head_.shrink_to_fit();
}

void CompoundFileWriter::patch(std::uint64_t at, std::string_view bytes) {
    if (large_) {
        sink_.patch(kSectorSize + at, bytes);
    } else {
        // The bytes must already have been written, as this replaces them in place and leaves
        // size_ alone.
        head_.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
    }
}

void CompoundFileWriter::finish() {
    if (large_) {
        finishLarge();
    } else {
        finishSmall();
    }
    sink_.flush();
}

std::string CompoundFileWriter::directorySector(std::uint32_t streamStart, std::uint64_t streamSize,
                                                std::uint32_t rootStart,
                                                std::uint64_t rootSize) const {
    // The root's child is 1, the index of the stream's entry that follows it. Two empty entries
    // then fill the four places of the sector.
    std::string sector =
        directoryEntry(u"Root Entry", kTypeRoot, 1, rootClassId_, rootStart, rootSize);
    sector +=
        directoryEntry(streamName_, kTypeStream, kNoStream, std::string(), streamStart, streamSize);
    while (sector.size() < kSectorSize) {
        sector += emptyDirectoryEntry();
    }
    return sector;
}

std::string CompoundFileWriter::header(std::uint32_t fatSectors, std::uint32_t firstDirectorySector,
                                       std::uint32_t firstMiniFatSector,
                                       std::uint32_t miniFatSectors, std::uint32_t firstDifatSector,
                                       std::uint32_t difatSectors,
                                       std::uint32_t firstFatSector) const {
    // The fields before the index take 76 bytes and its 109 entries take 436, together exactly one
    // 512-byte sector. Adding or dropping a field would shift all that follow.
    std::string h(kSignature, 8);
    padTo(h, 24);    // class id: none
    u16(h, 0x003E);  // minor version
    u16(h, 0x0003);  // major version 3: 512-byte sectors
    u16(h, 0xFFFE);  // little-endian
    u16(h, 9);       // sector size 2^9
    u16(h, 6);       // mini sector size 2^6
    padTo(h, 40);    // reserved
    u32(h, 0);       // directory sectors: always 0 in version 3
    u32(h, fatSectors);
    u32(h, firstDirectorySector);
    u32(h, 0);  // transactions: none
    u32(h, kMiniStreamCutoff);
    u32(h, firstMiniFatSector);
    u32(h, miniFatSectors);
    u32(h, firstDifatSector);
    u32(h, difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i) {
        // The table's sectors lie in a row, so their numbers follow from the first one.
        u32(h, i < fatSectors ? firstFatSector + i : kFreeSector);
    }
    return h;
}

// Writes the allocation table (and the extension of its index beyond the
// header's 109 entries) for sectors laid out as: streamSectors of one chain
// from streamStart, then one-sector chains from otherChainsStart up to
// firstFatSector, then the table's own sectors, then its index sectors.
void CompoundFileWriter::writeAllocation(std::uint32_t firstFatSector, std::uint32_t fatSectors,
                                         std::uint32_t difatSectors, std::uint32_t usedSectors,
                                         std::uint32_t streamSectors, std::uint32_t streamStart,
                                         std::uint32_t otherChainsStart) {
    std::string sector;
    auto entry = [&](std::uint32_t value) {
        u32(sector, value);
        // The loop below makes a multiple of 128 entries, so the last sector is written out too
        // and the string is empty again when the index part reuses it.
        if (sector.size() == kSectorSize) {
            sink_.write(sector);
            sector.clear();
        }
    };
    const std::uint32_t firstDifat = firstFatSector + fatSectors;
    for (std::uint32_t s = 0; s < fatSectors * kEntriesPerSector; ++s) {
        if (s >= streamStart && s < streamStart + streamSectors) {
            // Each entry names the next sector of the chain: for 9 sectors from 0, entries 0 to 7
            // hold 1 to 8 and entry 8 holds the end mark.
            entry(s + 1 == streamStart + streamSectors ? kEndOfChain : s + 1);
        } else if (s >= otherChainsStart && s < firstFatSector) {
            entry(kEndOfChain);
        } else if (s >= firstFatSector && s < firstDifat) {
            entry(kFatSector);
        } else if (s >= firstDifat && s < usedSectors) {
            entry(kDifatSector);
        } else {
            entry(kFreeSector);
        }
    }
    // The index of the table's sectors beyond the header's share: 127 entries
    // and the next index sector in each.
    std::uint32_t listed = kHeaderDifatEntries;
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        // listed runs on across index sectors: the first covers table sectors 109 to 235, the
        // second starts at 236.
        for (std::uint32_t i = 0; i < kEntriesPerSector - 1; ++i, ++listed) {
            u32(sector, listed < fatSectors ? firstFatSector + listed : kFreeSector);
        }
        u32(sector, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        sink_.write(sector);
        sector.clear();
    }
}

void CompoundFileWriter::finishLarge() {
    const std::uint32_t streamSectors = sectorsFor(size_, kSectorSize);
    // Fills up the last sector so that the directory starts on a sector boundary: 5000 bytes take
    // 10 sectors and 120 zeros. The product is formed in 64 bits, since a 32-bit one could wrap
    // for large streams.
    sink_.write(std::string(streamSectors * std::uint64_t{kSectorSize} - size_, '\0'));
    const std::uint32_t directory = streamSectors;
    // The table must also list its own sectors and those of its index.
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    // Repeats until the counts agree with the total they are part of. With 127 stream sectors the
    // first total is 129, which needs 2 table sectors; the next total is 130, which still needs 2,
    // and the loop ends.
    for (;;) {
        const std::uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        const std::uint32_t neededFat = sectorsFor(total, kEntriesPerSector);
        const std::uint32_t neededDifat =
            neededFat > kHeaderDifatEntries
                ? sectorsFor(neededFat - kHeaderDifatEntries, kEntriesPerSector - 1)
                : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors) {
            break;
        }
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const std::uint32_t firstFat = directory + 1;
    // A large stream uses no mini stream, so the root entry gets an empty chain and size 0.
    sink_.write(directorySector(0, size_, kEndOfChain, 0));
    writeAllocation(firstFat, fatSectors, difatSectors, firstFat + fatSectors + difatSectors,
                    streamSectors, 0, directory);
    // The counts are known only now, so the header replaces the zeros written by startLargeStream.
    // Once those have left the sink's buffer, this needs a seekable output.
    sink_.patch(
        0, header(fatSectors, directory, kEndOfChain, 0,
                  difatSectors > 0 ? firstFat + fatSectors : kEndOfChain, difatSectors, firstFat));
}

void CompoundFileWriter::finishSmall() {
    // With 1000 bytes there are 16 mini sectors, a mini stream of 1024 bytes and 2 data sectors,
    // which puts the mini table at sector 2, the directory at 3 and the allocation table at 4.
    // Below the cut-off there are at most 64 mini sectors and 8 data sectors, so one sector of
    // each table is enough.
    const std::uint32_t miniSectors = sectorsFor(size_, kMiniSectorSize);
    const std::uint64_t miniStreamSize = std::uint64_t{miniSectors} * kMiniSectorSize;
    const std::uint32_t dataSectors = sectorsFor(miniStreamSize, kSectorSize);
    const std::uint32_t miniFat = dataSectors;
    const std::uint32_t directory = miniFat + 1;
    const std::uint32_t fat = directory + 1;
    // The whole layout is known beforehand, so the header goes first and nothing is patched.
    sink_.write(header(1, directory, miniFat, 1, kEndOfChain, 0, fat));
    std::string data = head_;
    padTo(data, std::size_t{dataSectors} * kSectorSize);
    sink_.write(data);
    std::string miniTable;
    for (std::uint32_t s = 0; s < kEntriesPerSector; ++s) {
        u32(miniTable,
            s < miniSectors ? (s + 1 == miniSectors ? kEndOfChain : s + 1) : kFreeSector);
    }
    sink_.write(miniTable);
    // The stream's start is a mini sector number, while the root's start is the ordinary sector
    // where the mini stream begins. An empty stream has neither, so both get the end mark.
    sink_.write(directorySector(miniSectors > 0 ? 0 : kEndOfChain, size_,
                                dataSectors > 0 ? 0 : kEndOfChain, miniStreamSize));
    // The mini table and the directory are the one-sector chains from miniFat up to fat.
    writeAllocation(fat, 1, 0, fat + 1, dataSectors, 0, miniFat);
}

}  // namespace quorvel::exports
