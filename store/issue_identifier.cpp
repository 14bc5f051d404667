#include "store/issue_identifier.h"

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quorvel::store {

namespace {

// Records read per block while collecting held identifiers: as the engine's
// own record passes, a block that stays in the processor's cache and takes few
// fresh pages at each OK.
constexpr std::int64_t kScanBytes = std::int64_t{256} << 10;

// Padding keeps the time at six digits: 9 becomes "09".
QByteArray twoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

int digitCount(std::uint32_t value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The field's bytes without the blanks at the end, as a trimmed read gives them.
QByteArray trimmedField(const unsigned char* bytes, int width) {
    int length = width;
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0')) {
        --length;
    }
    // A character field ends at its first NUL, as the engine reads it.
    const void* nul = std::memchr(bytes, '\0', static_cast<size_t>(length));
    if (nul != nullptr) {
        length = static_cast<int>(static_cast<const unsigned char*>(nul) - bytes);
    }
    return QByteArray(reinterpret_cast<const char*>(bytes), length);
}

// Adds the field's values that begin with the stem to the set. Any read that falls short throws
// instead of leaving a partial set, since an identifier missing from the set would pass as free.
void collectHeld(engine::TDbfTable& table, int field, const QByteArray& stem,
                 QSet<QByteArray>& held) {
    const engine::TDbfFieldDef& def = table.Fields(field);
    engine::TProxyStream& stream = table.ProxyStream();
    // The file's own header says where the records start and how long they are,
    // so every record is read, the hidden ones too, without moving the cursor.
    unsigned char header[engine::kHeaderSize];
    if (stream.ReadAt(0, header, sizeof header) != static_cast<std::int64_t>(sizeof header)) {
        throw EDatabaseError(table.Name() + ": the table header cannot be read");
    }
    // A DBF header stores its own length at byte 8 and the record length at byte 10, 16 bits each.
    const std::int64_t headerLength = engine::readU16(header + 8);
    const std::int64_t recordLength = engine::readU16(header + 10);
    // A zero length would divide by zero below, and a field reaching beyond the record would be
    // read past the end of the block.
    if (recordLength <= 0 || def.Offset + def.len > recordLength) {
        throw EDatabaseError(table.Name() + ": the table header cannot be read");
    }
    const std::int64_t records = table.RecordCount();
    // At least one record per block, so the loop advances even when a record is longer than the
    // block size. Records of 900 bytes give 262144 / 900 = 291 per block.
    const std::int64_t perBlock = std::max<std::int64_t>(kScanBytes / recordLength, 1);
    std::string block(static_cast<size_t>(perBlock * recordLength), '\0');
    const auto* stemBytes = reinterpret_cast<const unsigned char*>(stem.constData());
    const auto stemLength = static_cast<size_t>(stem.size());
    // Comparing a stem longer than the field would run into the next field's bytes.
    if (stemLength > def.len) {
        return;  // the field cannot hold the stem
    }
    for (std::int64_t first = 0; first < records;) {
        const std::int64_t want = std::min(perBlock, records - first);
        const std::int64_t got =
            stream.ReadAt(headerLength + first * recordLength, block.data(), want * recordLength);
        if (got < want * recordLength) {
            throw EDatabaseError(table.Name() + ": the table cannot be read");
        }
        for (std::int64_t i = 0; i < want; ++i) {
            const auto* value = reinterpret_cast<const unsigned char*>(block.data()) +
                                i * recordLength + def.Offset;
            // The raw bytes are compared first, so a copy is made only for the values that match.
            if (std::memcmp(value, stemBytes, stemLength) == 0) {
                held.insert(trimmedField(value, def.len));
            }
        }
        first += want;
    }
}

}  // namespace

QByteArray composeIdentifier(const QByteArray& prefix, std::uint32_t recordNumber,
                             const QTime& time) {
    const QByteArray identifier = prefix + QByteArray::number(recordNumber) +
                                  twoDigits(time.hour()) + twoDigits(time.minute()) +
                                  twoDigits(time.second());
    // The cut takes from the end, so the time goes first: an 8-byte prefix, record 1234 and 140509
    // make 18 bytes, of which the final 509 is lost.
    return identifier.left(kIdentifierWidth);
}

QByteArray identifierVariant(const QByteArray& identifier, std::uint32_t k) {
    // A 32-bit counter has at most ten digits, so at least five bytes of the identifier's room
    // remain.
    const int room = kIdentifierWidth - digitCount(k);
    return identifier.left(std::min<qsizetype>(identifier.size(), room)) + QByteArray::number(k);
}

// The widest counter leaves 15 - 7 = 8 bytes, and shorter counters keep at least as many. An
// identifier of 8 bytes or fewer is its own stem.
QByteArray variantStem(const QByteArray& identifier) {
    return identifier.left(
        std::min<qsizetype>(identifier.size(), kIdentifierWidth - kMaxCounterDigits));
}

QByteArray firstFreeIdentifier(const QByteArray& identifier, const QSet<QByteArray>& held) {
    if (!held.contains(identifier)) {
        return identifier;
    }
    // Ends at 10000000, so the counter runs from 1 to 9999999 and never has more digits than the
    // stem allows for.
    std::uint32_t limit = 1;
    for (int i = 0; i < kMaxCounterDigits; ++i) {
        limit *= 10;
    }
    for (std::uint32_t k = 1; k < limit; ++k) {
        QByteArray variant = identifierVariant(identifier, k);
        if (!held.contains(variant)) {
            return variant;
        }
    }
    throw Exception("No free identifier is left for " + identifier.toStdString());
}

// Tables that are null or not open are skipped without an error, so their values do not take part
// in the uniqueness check.
QSet<QByteArray> heldIdentifiers(const std::vector<IdentifierField>& fields,
                                 const QByteArray& stem) {
    QSet<QByteArray> held;
    for (const IdentifierField& f : fields) {
        if (f.table != nullptr && f.table->Active()) {
            collectHeld(*f.table, f.field, stem, held);
        }
    }
    return held;
}

QByteArray uniqueIdentifier(const QByteArray& prefix, std::uint32_t recordNumber, const QTime& time,
                            const std::vector<IdentifierField>& fields) {
    const QByteArray identifier = composeIdentifier(prefix, recordNumber, time);
    // Uniqueness reaches only as far as the fields passed in.
    return firstFreeIdentifier(identifier, heldIdentifiers(fields, variantStem(identifier)));
}

QByteArray writeIdentifierIfEmpty(engine::TDbfTable& table, int field, const QByteArray& prefix,
                                  const QTime& time, const std::vector<IdentifierField>& fields) {
    const std::string held = table.GetEditText(field);
    if (!held.empty()) {
        return QByteArray(held.data(), static_cast<qsizetype>(held.size()));
    }
    const bool inserting = table.State() == engine::TDataSetState::dsInsert;
    // With 12 records in the file, an inserted record is numbered 13.
    const std::uint32_t recordNumber =
        inserting ? table.RecordCount() + 1 : static_cast<std::uint32_t>(table.RecNo());
    const QByteArray identifier = uniqueIdentifier(prefix, recordNumber, time, fields);
    table.SetEditText(field, identifier.toStdString());
    return identifier;
}

}  // namespace quorvel::store
