#include "engine/table/dbf_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/file_locks.h"

namespace quorvel::engine {

namespace {
// Records the read-ahead window holds: about one mebibyte.
constexpr std::uint32_t kWindowBytes = 1u << 20;

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}
}  // namespace

TDbfTable::TDbfTable(std::string name)
    : name_(std::move(name)), expression_(makeFilterExpression(*this)) {
    window_.beforeReplace = [this] { materializeCurrent(); };
}

TDbfTable::~TDbfTable() {
    observers_.clear();
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the file is closed either way.
    }
}

TDbfNtxTable::TDbfNtxTable(std::string name) : TDbfTable(std::move(name)) {
    lockProtocol_ = LockProtocolType::lpClipperLock;
    lobLockProtocol_ = LockProtocolType::lpClipperLock;
}

void TDbfTable::SetLockProtocol(LockProtocolType protocol) {
    if (Active()) {
        throw EDatabaseError(
            "TDbfTable.SetLockProtocol: Can't change lock protocol while dataset is active!");
    }
    lockProtocol_ = protocol;
}

void TDbfTable::SetLobLockProtocol(LockProtocolType protocol) {
    if (Active()) {
        throw EDatabaseError(
            "TDbfTable.SetLobLockProtocol: Can't change lock protocol while dataset is active!");
    }
    lobLockProtocol_ = protocol;
}

void TDbfTable::raisePrefixed(const std::string& message) const {
    throw EDatabaseError(name_ + ": " + message);
}

void TDbfTable::checkActive() const {
    if (!Active()) {
        raisePrefixed("Cannot perform this operation on a closed dataset");
    }
}

// ---- open and close ---------------------------------------------------------

void TDbfTable::Open() {
    if (Active()) {
        return;
    }
    stream_.FileName = fileName_;
    stream_.AccessMode.SetAccessMode(accessMode_.GetAccessMode());
    stream_.AccessMode.GetAccessMode();  // the number in force for the lock rules
    stream_.ProxyStreamType = storageType_;
    stream_.OpenStream();
    if (!stream_.IsOpen()) {
        throw EDatabaseError("TDbfTable.InternalOpen: Open error \"" + fileName_ + "\"");
    }
    try {
        internalOpen();
    } catch (...) {
        releaseAfterFailedOpen();
        throw;
    }
    knownRecordCount_ = countRecords();
    if (shared_) {
        noticed_ = fileSignature();
    }
    changeVisibleSet();
    notifyData();
}

void TDbfTable::internalOpen() {
    readStructure();
    const std::uint32_t capacity =
        bufferSize_ > 0 ? static_cast<std::uint32_t>(bufferSize_) / recordLength_ : 0;
    if (capacity == 0) {
        throw EDatabaseError("TDbfTable.InternalOpen: BufferSize too small!");
    }
    locks_.reset(&stream_, lockProtocol_, waitBusyRes_);
    openedForWrite_ = (stream_.AccessMode.AccessModeInForce() & 0x03) != 0;
    shared_ = openedForWrite_ && storageType_ == TProxyStreamType::pstFile &&
              sharesWithWriters(stream_.AccessMode.AccessModeInForce());
    wroteSinceOpen_ = false;
    // Before the first read, the header's count is brought into line with
    // the whole records (dbf_table_header_count.cpp says why).
    if (openedForWrite_) {
        mendHeaderRecordCount();
    }
    window_.attach(&stream_, headerLength_, recordLength_,
                   std::max(capacity, kWindowBytes / recordLength_));
    cache_.setup(&window_, capacity);
    current_ = CurrentRecord{};
    modified_ = false;
    cache_.loadFromStart();
    if (filtered_ && !filter_.empty()) {
        expression_->Prepare(filter_, filterOptions_);
    }
    setState(TDataSetState::dsBrowse);
    const FetchResult found = fetchNext();
    if (found != FetchResult::ok) {
        setNoCurrent();
    }
    bof_ = true;
    eof_ = found != FetchResult::ok;
}

void TDbfTable::readStructure() {
    DbfStructure s = readDbfStructure(stream_, fileName_);
    std::memcpy(header_, s.header, sizeof header_);
    dbfVersion_ = s.format.version;
    foxTableFlag_ = s.tableFlags;
    headerLength_ = s.headerLength;
    recordLength_ = s.recordLength;
    fieldDefs_.items() = std::move(s.fields);
    exprFields_.clear();
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TDbfFieldDef& def = fieldDefs_[i];
        ExprField f;
        f.index = i;
        f.name = def.Name;
        f.letter = def.field_type;
        f.offset = def.Offset;
        f.length = def.len;
        f.decimals = def.dec;
        f.dataType = def.DataType();
        f.size = def.field_type == 'C' ? def.len : 0;
        exprFields_.push_back(f);
    }
}

void TDbfTable::releaseAfterFailedOpen() {
    exprFields_.clear();
    shared_ = false;
    window_.detach();
    current_ = CurrentRecord{};
    stream_.CloseStream();
    state_ = TDataSetState::dsInactive;
    eof_ = bof_ = true;
}

void TDbfTable::Close() {
    if (!Active()) {
        return;
    }
    // Pending changes are dropped, never written.
    current_ = CurrentRecord{};
    modified_ = false;
    window_.detach();
    if (openedForWrite_ && wroteSinceOpen_) {
        // Shared, another opener may be appending: the end of the file is
        // looked at under the append lock, and left to that opener (whose
        // append ends in a marker) when the lock stays refused.
        if (!shared_ || locks_.lockHeader()) {
            restoreEndOfFileMarker();
            locks_.unlockHeader();
        }
    }
    stream_.CloseStream();  // also releases every lock still held
    shared_ = false;
    exprFields_.clear();
    locks_.reset(&stream_, lockProtocol_, waitBusyRes_);
    if (!scanning_) {
        scanBlock_.reset();
    }
    eof_ = bof_ = true;
    setState(TDataSetState::dsInactive);
    changeVisibleSet();
    notifyData();
}

void TDbfTable::restoreEndOfFileMarker() {
    const std::int64_t size = stream_.Size();
    if (size <= 0) {
        return;
    }
    // A torn last record (a full disk, another program cut short) stays as it
    // is: a marker behind it would complete it into a record of its own.
    const std::int64_t dataBytes = size - static_cast<std::int64_t>(headerLength_);
    if (dataBytes < 0 || dataBytes % static_cast<std::int64_t>(recordLength_) != 0) {
        return;
    }
    unsigned char last = 0;
    if (stream_.ReadAt(size - 1, &last, 1) == 1 && last != kEndOfFileMarker) {
        stream_.WriteAt(size, &kEndOfFileMarker, 1);
    }
}

// ---- fields -------------------------------------------------------------------

int TDbfTable::FieldCount() const {
    return Active() ? fieldDefs_.Count() : 0;
}

const TDbfFieldDef& TDbfTable::Fields(int index) const {
    if (!Active()) {
        throw EDatabaseError(
            "TDbfTable.InternalInitFieldDefs: Can not define fields while DataSet is closed!");
    }
    if (index < 0 || index >= fieldDefs_.Count()) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return fieldDefs_[index];
}

int TDbfTable::FindFieldIndex(std::string_view fieldName) const {
    // The field list of the open file (also while Open compiles the filter).
    for (const ExprField& f : exprFields_) {
        if (sameName(f.name, fieldName)) {
            return f.index;
        }
    }
    return -1;
}

int TDbfTable::FieldByName(std::string_view fieldName) const {
    if (!Active()) {
        throw EDatabaseError(
            "TDbfTable.InternalInitFieldDefs: Can not define fields while DataSet is closed!");
    }
    const int index = FindFieldIndex(fieldName);
    if (index < 0) {
        raisePrefixed("Field '" + std::string(fieldName) + "' not found");
    }
    return index;
}

const ExprField* TDbfTable::findField(std::string_view fieldName) const {
    const int index = FindFieldIndex(fieldName);
    return index < 0 ? nullptr : &exprFields_[static_cast<size_t>(index)];
}

const unsigned char* TDbfTable::recordBytes() const {
    if (state_ == TDataSetState::dsFilter) {
        return testRecord_;
    }
    return current_.present ? current_.bytes() : nullptr;
}

// ---- notifications ------------------------------------------------------------

void TDbfTable::AddObserver(TableObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void TDbfTable::RemoveObserver(TableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TDbfTable::setState(TDataSetState state) {
    if (state_ == state) {
        return;
    }
    state_ = state;
    if (disableCount_ == 0) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->stateChanged(*this);
        }
    }
}

void TDbfTable::notifyData() {
    if (disableCount_ == 0 && !observers_.empty()) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->dataChanged(*this);
        }
    }
}

void TDbfTable::notifyMoved() {
    if (disableCount_ == 0 && !observers_.empty()) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->currentRecordMoved(*this);
        }
    }
}

void TDbfTable::notifyWritten(std::uint32_t recno) {
    if (disableCount_ == 0 && !observers_.empty()) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->recordWritten(*this, recno);
        }
    }
}

void TDbfTable::DisableControls() {
    if (disableCount_++ == 0) {
        disabledState_ = state_;
    }
}

void TDbfTable::EnableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0) {
        return;
    }
    if (state_ != disabledState_) {
        for (TableObserver* o : std::vector<TableObserver*>(observers_)) {
            o->stateChanged(*this);
        }
    }
    if (state_ != TDataSetState::dsInactive && disabledState_ != TDataSetState::dsInactive) {
        notifyData();
    }
}

}  // namespace quorvel::engine
