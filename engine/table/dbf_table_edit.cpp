#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/dbf_table.h"

namespace quorvel::engine {

// ---- writes ---------------------------------------------------------------------

void TDbfTable::writeOrRaise(std::int64_t offset, const unsigned char* bytes, std::size_t count) {
    wroteSinceOpen_ = true;  // even a failed write may have changed the file
    errno = 0;
    if (stream_.WriteAt(offset, bytes, static_cast<std::int64_t>(count)) !=
        static_cast<std::int64_t>(count)) {
        const int error = errno != 0 ? errno : EIO;
        throw EDatabaseError(std::string("TDbfTable: ") + std::strerror(error));
    }
}

void TDbfTable::Edit() {
    checkActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        return;
    }
    if (!current_.present) {
        Append();
        return;
    }
    if (shared_) {
        lockAndRereadCurrent();
    } else {
        positionOnCurrent();
    }
    materializeCurrent();
    modified_ = false;
    setState(TDataSetState::dsEdit);
}

void TDbfTable::Append() {
    checkActive();
    settle();
    const std::uint32_t count = countRecords();
    noticeRecordCount(count);
    cache_.loadEnd(count);
    current_.present = true;
    current_.recno = 0;
    current_.view = nullptr;
    current_.own.assign(recordLength_, kLiveFlag);
    modified_ = false;
    eof_ = bof_ = false;
    setState(TDataSetState::dsInsert);
}

void TDbfTable::Post() {
    checkActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
        raisePrefixed("Dataset not in edit or insert mode");
    }
    if (state_ == TDataSetState::dsEdit) {
        postEdit();
    } else {
        postInsert();
        if (shared_) {
            // Others may have added records after the ones the cache held:
            // the new record is found where it went, not after them.
            cache_.loadAround(current_.recno);
        }
    }
    const std::uint32_t recno = current_.recno;
    modified_ = false;
    setState(TDataSetState::dsBrowse);
    resync();
    notifyWritten(recno);
    notifyMoved();
}

void TDbfTable::postEdit() {
    const std::uint32_t n = current_.recno;
    positionOnCurrent();
    if (!locks_.lockRecord(n)) {
        throw ERecordLocked("TDbfTable.InternalPost: Can not lock DBF record.");
    }
    // Counted before writing: a write that fails half way may have changed
    // the file all the same.
    changeVisibleSet();
    try {
        writeOrRaise(recordOffset(n), current_.own.data(), recordLength_);
    } catch (...) {
        locks_.unlockRecord(n);
        throw;
    }
    if (window_.holds(n)) {
        std::memcpy(window_.data(n), current_.own.data(), recordLength_);
    }
    locks_.unlockRecord(n);
}

void TDbfTable::postInsert() {
    if (!locks_.lockHeader()) {
        throw ERecordLocked("TDbfTable.InternalAddRecord: Can not lock DBF header.");
    }
    std::uint32_t n = 0;
    try {
        if (shared_) {
            rereadHeader();
        }
        // The true end: the whole records the file holds now.
        const std::uint32_t count = countRecords();
        noticeRecordCount(count);
        n = count + 1;
    } catch (...) {
        locks_.unlockHeader();
        throw;
    }
    if (!locks_.lockRecord(n)) {
        locks_.unlockHeader();
        throw ERecordLocked("TDbfTable.InternalAddRecord: Can not lock DBF record.");
    }
    if (beforeAppendWrite_) {
        try {
            beforeAppendWrite_(n);
        } catch (...) {
            locks_.unlockRecord(n);
            locks_.unlockHeader();
            throw;
        }
    }
    changeVisibleSet();
    const std::int64_t at = recordOffset(n);
    // What the new record goes over (the end-of-file marker, a torn record),
    // kept to be put back when the append fails.
    std::string overwritten;
    const std::int64_t oldSize = stream_.Size();
    if (oldSize > at) {
        overwritten.resize(static_cast<std::size_t>(oldSize - at));
        if (stream_.ReadAt(at, overwritten.data(), oldSize - at) != oldSize - at) {
            overwritten.clear();
        }
    }
    bool headerTouched = false;
    try {
        // The record goes first and the header after it: a process that dies
        // in between leaves the record in the file, and the count is taken
        // from the file size anyway.
        if (shared_) {
            // Record and end-of-file marker in one write: while others read
            // beside it, the file ends as a table should after every append.
            std::vector<unsigned char> withMarker(current_.own);
            withMarker.push_back(kEndOfFileMarker);
            writeOrRaise(at, withMarker.data(), withMarker.size());
        } else {
            writeOrRaise(at, current_.own.data(), recordLength_);
        }
        unsigned char header[kHeaderSize];
        std::memcpy(header, header_, sizeof header);
        writeU32(header + kRecordCountOffset, n);
        headerTouched = true;
        writeOrRaise(0, header, sizeof header);
        std::memcpy(header_, header, sizeof header);
        knownRecordCount_ = n;
    } catch (...) {
        // Take the record back, so that posting again cannot add it twice
        // and the file holds exactly the records it held before.
        if (stream_.Seek(at, TSeekOrigin::soBeginning) == at && stream_.Truncate() &&
            !overwritten.empty()) {
            stream_.WriteAt(at, overwritten.data(), static_cast<std::int64_t>(overwritten.size()));
        }
        if (headerTouched) {  // a header written in part gets its old bytes back
            stream_.WriteAt(0, header_, kHeaderSize);
        }
        locks_.unlockRecord(n);
        locks_.unlockHeader();
        throw;
    }
    current_.recno = n;
    locks_.unlockRecord(n);
    locks_.unlockHeader();
}

void TDbfTable::Cancel() {
    checkActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
        return;
    }
    const bool wasInsert = state_ == TDataSetState::dsInsert;
    modified_ = false;
    if (wasInsert) {
        current_ = CurrentRecord{};
    } else {
        locks_.unlockRecord(current_.recno);  // Edit's lock, when shared
    }
    setState(TDataSetState::dsBrowse);
    resync();
    notifyMoved();
}

void TDbfTable::Delete() {
    checkActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!current_.present) {
        raisePrefixed("Cannot perform this operation on an empty dataset");
    }
    const std::uint32_t n = current_.recno;
    positionOnCurrent();
    // The record keeps the bytes it has in the file: changes of an edit that
    // was never posted are dropped, not written with the deletion.
    std::vector<unsigned char> record(recordLength_);
    if (cache_.onRecord() && cache_.currentRecno() == n) {
        std::memcpy(record.data(), cache_.currentBytes(), recordLength_);
    } else {
        std::memcpy(record.data(), current_.bytes(), recordLength_);
    }
    modified_ = false;
    setState(TDataSetState::dsBrowse);
    if (!locks_.lockRecord(n)) {
        throw ERecordLocked("TDbfTable.InternalPost: Can not lock DBF record.");
    }
    if (shared_) {
        // Under the lock the file's bytes are the record's; another opener
        // may have changed it since it was read, and that change stays.
        if (stream_.ReadAt(recordOffset(n), record.data(), recordLength_) !=
            static_cast<std::int64_t>(recordLength_)) {
            locks_.unlockRecord(n);
            raisePrefixed("Record not found");
        }
    }
    record[0] = kDeletedFlag;
    changeVisibleSet();
    try {
        writeOrRaise(recordOffset(n), record.data(), recordLength_);
    } catch (...) {
        locks_.unlockRecord(n);
        throw;
    }
    if (window_.holds(n)) {
        std::memcpy(window_.data(n), record.data(), recordLength_);
    }
    materializeCurrent();
    current_.own = record;
    locks_.unlockRecord(n);
    resync();
    notifyWritten(n);
    notifyMoved();
}

// ---- field text -----------------------------------------------------------------

namespace {
std::string formatFloat(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string trimmed(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && text[b] == ' ') {
        ++b;
    }
    while (e > b && text[e - 1] == ' ') {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::optional<bool> parseBoolean(const std::string& text) {
    std::string t = trimmed(text);
    for (char& c : t) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (t == "T" || t == "TRUE" || t == "Y" || t == "YES") {
        return true;
    }
    if (t == "F" || t == "FALSE" || t == "N" || t == "NO") {
        return false;
    }
    return std::nullopt;
}
}  // namespace

std::string TDbfTable::textOf(const unsigned char* record, int field) const {
    const TDbfFieldDef& def = fieldDefs_[field];
    const unsigned char* p = record + def.Offset;
    switch (def.field_type) {
        case 'C': {
            const auto v = decodeCharField(p, def.len, trimCType_);
            return v ? std::string(*v) : std::string();
        }
        case 'D': {
            const auto v = decodeDateField(p);
            return v ? formatShortDate(*v, shortDateFormat_) : std::string();
        }
        case 'N':
        case 'F':
            if (def.dec > 0) {
                const auto v = decodeFloatField(p, def.len);
                return v ? formatFloat(*v, def.dec) : std::string();
            } else {
                const auto v = decodeIntegerField(p, def.len);
                return v ? std::to_string(*v) : std::string();
            }
        case 'L': {
            const auto v = decodeLogicalField(p);
            return v ? (*v ? "True" : "False") : std::string();
        }
        default:
            return std::string(reinterpret_cast<const char*>(p), def.len);
    }
}

std::string TDbfTable::GetEditText(int field) const {
    Fields(field);  // refuses a closed table and a field that does not exist
    const unsigned char* record = recordBytes();
    return record ? textOf(record, field) : std::string();
}

std::string_view TDbfTable::FieldBytes(int field) const {
    const TDbfFieldDef& def = Fields(field);
    const unsigned char* record = recordBytes();
    if (!record) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(record + def.Offset), def.len);
}

bool TDbfTable::IsFieldNull(int field) const {
    const TDbfFieldDef& def = Fields(field);
    const unsigned char* record = recordBytes();
    if (!record) {
        return true;
    }
    const unsigned char* p = record + def.Offset;
    switch (def.field_type) {
        case 'C':
            return !decodeCharField(p, def.len, trimCType_).has_value();
        case 'D':
            return !decodeDateField(p).has_value();
        case 'N':
        case 'F':
            return def.dec > 0 ? !decodeFloatField(p, def.len).has_value()
                               : !decodeIntegerField(p, def.len).has_value();
        case 'L':
            return !decodeLogicalField(p).has_value();
        default:
            return false;
    }
}

void TDbfTable::SetEditText(int field, const std::string& text) {
    checkActive();
    const TDbfFieldDef& def = Fields(field);
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) {
        raisePrefixed("Dataset not in edit or insert mode");
    }
    materializeCurrent();
    unsigned char* p = current_.own.data() + def.Offset;
    switch (def.field_type) {
        case 'D':
            if (trimmed(text).empty()) {
                encodeDateField(p, std::nullopt);
            } else {
                const auto date = parseShortDate(text, shortDateFormat_);
                if (!date) {
                    throw EConvertError("'" + text + "' is not a valid date");
                }
                encodeDateField(p, *date);
            }
            break;
        case 'N':
        case 'F': {
            const std::string t = trimmed(text);
            const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
            const int size = static_cast<int>(t.size());
            if (t.empty()) {
                encodeIntegerField(p, def.len, std::nullopt);
            } else if (def.dec > 0) {
                const auto v = decodeFloatField(bytes, size);
                if (!v) {
                    throw EConvertError("'" + text + "' is not a valid floating point value");
                }
                encodeFloatField(p, def.len, def.dec, *v);
            } else {
                const auto v = decodeIntegerField(bytes, size);
                if (!v) {
                    throw EConvertError("'" + text + "' is not a valid integer value");
                }
                encodeIntegerField(p, def.len, *v);
            }
            break;
        }
        case 'L':
            if (trimmed(text).empty()) {
                encodeLogicalField(p, std::nullopt);
            } else {
                const auto v = parseBoolean(text);
                if (!v) {
                    throw EConvertError("'" + text + "' is not a valid boolean value");
                }
                encodeLogicalField(p, *v);
            }
            break;
        default:  // C, and raw bytes for the kinds the system never writes
            encodeCharField(p, def.len,
                            text.empty() ? std::nullopt : std::optional<std::string_view>(text));
            break;
    }
    modified_ = true;
    if (disableCount_ == 0) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->fieldChanged(*this, field);
        }
    }
}

}  // namespace quorvel::engine
