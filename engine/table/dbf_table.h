#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/expr_host.h"
#include "engine/filter_expression.h"
#include "engine/table/access_mode.h"
#include "engine/table/dbf_field_def.h"
#include "engine/table/dbf_mem_mgr.h"
#include "engine/table/dbf_version.h"
#include "engine/table/proxy_stream.h"
#include "engine/table/record_cache.h"
#include "engine/table/table_locks.h"
#include "engine/table/table_observer.h"

namespace quorvel::engine {

// The cursor's state; dsFilter only while the visibility test runs.
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsFilter };

// A remembered record: its record number, or none.
using TBookmark = std::optional<std::uint32_t>;

// A dBASE table file with a cursor: open, walk the visible records in file
// order, read and set field text, add, change and delete records, filter.
//
// Defaults of a new table: AccessMode 16 (read only, exclusive; set 18 for
// read-write), BufferSize 4096, SetDeleted false, TrimCType false,
// FastPostRecord true, LockProtocol lpNone, WaitBusyRes 3000, DbfVersion
// xBaseIII, ShortDateFormat "dd/MM/yyyy", StorageType pstFile.
//
// Failures are raised as EDatabaseError (EConvertError for field text that
// does not convert) carrying the engine's message. Single-threaded.
class TDbfTable : public ExprHost {
  public:
    explicit TDbfTable(std::string name);
    ~TDbfTable() override;
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;

    // ---- settings -------------------------------------------------------
    const std::string& Name() const { return name_; }
    const std::string& DBFFileName() const { return fileName_; }
    void SetDBFFileName(const std::string& path) { fileName_ = path; }
    unsigned AccessMode() { return accessMode_.GetAccessMode(); }
    void SetAccessMode(unsigned value) { accessMode_.SetAccessMode(value); }
    TAccessMode& AccessModeObject() { return accessMode_; }
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int bytes) { bufferSize_ = bytes; }
    bool SetDeleted() const { return setDeleted_; }
    void SetSetDeleted(bool hide);
    bool TrimCType() const { return trimCType_; }
    void SetTrimCType(bool trim) { trimCType_ = trim; }
    // Kept for the host's settings; with either value the resync after a write
    // alone decides the current record.
    bool FastPostRecord() const { return fastPostRecord_; }
    void SetFastPostRecord(bool fast) { fastPostRecord_ = fast; }
    const std::string& Filter() const { return filter_; }
    // Stores the text only; it is compiled when filtering is switched on or
    // the table opens.
    void SetFilter(const std::string& text) { filter_ = text; }
    bool Filtered() const { return filtered_; }
    // Switching on compiles Filter; a text that does not compile is raised
    // and Filtered stays false.
    void SetFiltered(bool on);
    unsigned FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(unsigned options) { filterOptions_ = options; }
    LockProtocolType LockProtocol() const { return lockProtocol_; }
    void SetLockProtocol(LockProtocolType protocol);
    LockProtocolType LobLockProtocol() const { return lobLockProtocol_; }
    void SetLobLockProtocol(LockProtocolType protocol);
    int WaitBusyRes() const { return waitBusyRes_; }
    // How many times a refused lock is tried (1 ms apart) before giving up.
    void SetWaitBusyRes(int attempts) {
        waitBusyRes_ = attempts;
        locks_.setWaitBusyRes(attempts);
    }
    xBaseVersion DbfVersion() const { return dbfVersion_; }
    void SetDbfVersion(xBaseVersion version) { dbfVersion_ = version; }
    std::uint8_t FoxTableFlag() const { return foxTableFlag_; }
    void SetFoxTableFlag(std::uint8_t flags) { foxTableFlag_ = flags; }
    TDbfFieldDefs& DBFFieldDefs() { return fieldDefs_; }
    const TDbfFieldDefs& DBFFieldDefs() const { return fieldDefs_; }
    const std::string& ShortDateFormat() const { return shortDateFormat_; }
    void SetShortDateFormat(const std::string& pattern) { shortDateFormat_ = pattern; }
    TProxyStreamType StorageType() const { return storageType_; }
    void SetStorageType(TProxyStreamType type) { storageType_ = type; }
    // The file access object (tests trace its writes and locks through it;
    // with pstInnerStream its InnerStream is the table's bytes).
    TProxyStream& ProxyStream() { return stream_; }

    // ---- open, close, create ---------------------------------------------
    // Opens the file with AccessMode, reads its structure and stands before
    // the first visible record.
    //
    // Records are the whole records the file holds: (file size - header
    // length) div record length, whatever the header's record count says.
    // A part record after the last whole one (a torn write) is no record,
    // and a trailing end-of-file marker is none either. A table opened for
    // reading only never writes, so it reads by this rule and leaves a
    // header that disagrees as it is; it follows the whole records rather
    // than the header because the header is what lags behind: an append
    // writes its record first and the header after it, so a count one short
    // means an append cut short by a kill once its record was safely in the
    // file, and the next open for writing takes that record in. A reader
    // therefore sees now the records every reader sees after that.
    //
    // Opened for writing, the table first makes the header's record count
    // the number of whole records when the two differ, before anything else
    // reads or writes; readers that trust the header (GDAL) then see the
    // records this engine and dbfread see. The 32 header bytes are written
    // as an append writes them: only the count changes, the date of last
    // update stays as read. A torn part record and the end-of-file marker
    // are not touched. A failed write of the header fails the open.
    void Open();
    // Drops pending changes and closes the file. A table that wrote to its
    // file gets the end-of-file marker back behind its last whole record; a
    // table that only read leaves the file as it found it, and a torn last
    // record is never completed.
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Writes a new empty table at DBFFileName from DBFFieldDefs, DbfVersion
    // and FoxTableFlag.
    void CreateTable();

    // ---- cursor -----------------------------------------------------------
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Physical number of the current record; 0 while a new record is being
    // inserted; -1 with no current record or a closed table.
    std::int64_t RecNo() const;
    // Goes to record n when it is visible, else stays.
    void SetRecNo(std::int64_t n);
    // Every whole record in the file, deleted and filtered-out ones included.
    // A reading: it changes nothing, the generation of visible records
    // included, also when the file gained records since the cursor last went
    // to its end.
    std::uint32_t RecordCount();
    TDataSetState State() const { return state_; }

    void Append();
    // Starts changing the current record. Shared (SharedAccess), it first
    // takes the record's lock, failing with ERecordLocked when another opener
    // holds it WaitBusyRes times, and reads the record afresh from the file;
    // the lock is held until Post, Cancel, Delete or Close end the edit, and
    // a record another opener deleted meanwhile is not edited ("Record not
    // found", prefixed; the cursor moves on as after a Refresh).
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();

    // ---- sharing with other openers ----------------------------------------
    // Whether the open table shares its file with writers of other
    // processes (AccessMode with ShareDenyNone alone): record and append
    // locks then reach the operating system, an append reads the header
    // afresh under the append lock, Edit locks and re-reads its record, and
    // NoticeOutsideChanges looks at the file. Exclusive tables do none of it.
    bool SharedAccess() const { return shared_; }
    // The record locks of the lock protocol (also taken by the writes
    // themselves). LockRecord is false when refused WaitBusyRes times;
    // a lock this table holds is granted again without asking the system.
    bool LockRecord(std::uint32_t recno);
    void UnlockRecord(std::uint32_t recno);
    // Asked by Post of a new record once the append lock is held and the
    // number the record gets is known, before anything is written: the host
    // may still set field text, such as an identifier made of the number,
    // which no other opener can then take. A failure it raises leaves the
    // record pending and releases the locks. Both access kinds call it.
    void SetBeforeAppendWrite(std::function<void(std::uint32_t recno)> hook) {
        beforeAppendWrite_ = std::move(hook);
    }
    // The change notice of a shared table: true when the file's size,
    // modification time or header record count differ from what the last
    // notice (or the open) saw, that is, another opener (or this one) wrote
    // to it. The cursor then re-reads its block as Refresh does, so the
    // record cache serves no record older than the notice, and views are
    // told to re-read. A table in edit or insert state is left alone and
    // the change is noticed once the edit ends; an exclusive table is never
    // changed by others and answers false at no cost.
    bool NoticeOutsideChanges();

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    void AddObserver(TableObserver* observer);
    void RemoveObserver(TableObserver* observer);

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark.reset(); }

    // ---- fields -------------------------------------------------------------
    // The field list exists while the table is open; asking for it while
    // closed fails with the engine's InternalInitFieldDefs message.
    int FieldCount() const;
    const TDbfFieldDef& Fields(int index) const;
    // Index of the named field (any letter case); raises
    // "<name>: Field 'X' not found" when there is none.
    int FieldByName(std::string_view fieldName) const;
    // -1 when there is no such field.
    int FindFieldIndex(std::string_view fieldName) const;
    // The field's value on the current record as text (C: decoded text; D:
    // ShortDateFormat; N: the number; L: "True"/"False"); empty when null.
    std::string GetEditText(int field) const;
    // Writes text into the current record buffer (edit or insert state only;
    // anything else raises "Not in edit or insert mode", prefixed).
    void SetEditText(int field, const std::string& text);
    bool IsFieldNull(int field) const;
    // The current record's raw field bytes (no copy; valid until the cursor
    // next moves). Empty with no current record.
    std::string_view FieldBytes(int field) const;

    // ---- random access for views (the cursor does not move) ----------------
    // One pass over the file in large blocks, calling visit with the number
    // of every record that passes the visibility test (deletion flag with
    // SetDeleted, compiled filter with Filtered), in file order. Memory use
    // does not grow with the table. Filter evaluation failures are raised.
    void ScanVisible(const std::function<void(std::uint32_t recno)>& visit);
    // The same pass, also handing over each visible record's bytes as in the
    // file (deletion flag first, record length bytes). The bytes are valid
    // only during the call; the current record and the cursor stay as they
    // are, so a pending edit is not seen.
    void ScanVisibleRecords(
        const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit);
    // The same pass over every whole record of the file, deleted and
    // filtered-out ones included (the deletion flag is the record's first
    // byte): what is in the file, whatever the view shows.
    void ScanAllRecords(
        const std::function<void(std::uint32_t recno, const unsigned char* record)>& visit);
    std::vector<std::uint32_t> VisibleRecordNumbers();
    // Whether record recno exists and passes the visibility test.
    bool IsRecordVisible(std::uint32_t recno);
    // The record's bytes as in the file (deletion flag first); false when
    // there is no such whole record.
    bool ReadRecordBytes(std::uint32_t recno, std::string& out);
    // GetEditText's conversion applied to record bytes read by
    // ReadRecordBytes.
    std::string FieldTextOf(const std::string& recordBytes, int field) const;
    // The same for a whole record handed over by ScanVisibleRecords.
    std::string FieldTextOf(const unsigned char* record, int field) const;
    // Changes whenever the set of visible records or their bytes may have
    // changed: open, close, filtering or SetDeleted switched, Refresh, a record
    // written, appended or deleted (also a write that failed half way), or a
    // cursor that finds the file holding another number of records than when
    // it last counted them (another process appended), which Last, Append,
    // SetRecNo, an append's Post and NoticeOutsideChanges do. Walking the
    // cursor otherwise leaves it alone, and so do the readings (RecordCount,
    // the scans, ReadRecordBytes), so a view that already shows this
    // generation has nothing to re-read.
    std::uint64_t VisibleSetGeneration() const { return visibleSetGeneration_; }

    // ---- ExprHost -------------------------------------------------------------
    const ExprField* findField(std::string_view fieldName) const override;
    std::string componentName() const override { return name_; }
    const unsigned char* recordBytes() const override;
    bool trimCType() const override { return trimCType_; }
    std::string shortDateFormat() const override { return shortDateFormat_; }

  protected:
    LockProtocolType lockProtocol_ = LockProtocolType::lpNone;
    LockProtocolType lobLockProtocol_ = LockProtocolType::lpNone;

  private:
    // The current record: a view into the cache while browsing, an own copy
    // while edited or once the cache moves on.
    struct CurrentRecord {
        bool present = false;
        std::uint32_t recno = 0;
        const unsigned char* view = nullptr;
        std::vector<unsigned char> own;
        const unsigned char* bytes() const { return view ? view : own.data(); }
    };
    enum class FetchResult { ok, end, error };

    // open, structure, close
    void internalOpen();
    void readStructure();
    void releaseAfterFailedOpen();
    void checkActive() const;
    [[noreturn]] void raisePrefixed(const std::string& message) const;

    // cache and fetching
    void materializeCurrent();
    bool isVisible(const unsigned char* record);
    FetchResult fetchNext();
    FetchResult fetchPrior();
    FetchResult fetchCurrent();
    void takeCurrentFromCache();
    void setNoCurrent();
    void resync();
    void positionOnCurrent();
    void settle();
    void refreshView();
    // The whole records the file holds now; a reading that changes nothing.
    std::uint32_t countRecords();
    // The cursor goes by `count`, the records just counted: records that came
    // or went since it last counted (another process) make a new generation
    // of visible records, so views re-read.
    void noticeRecordCount(std::uint32_t count);
    std::uint32_t wholeRecordsIn(std::int64_t fileSize) const;
    // At an open for writing: the header's record count made the number of
    // whole records the file holds.
    void mendHeaderRecordCount();
    std::int64_t recordOffset(std::uint32_t recno) const;

    // sharing
    // What the change notice compares.
    struct FileSignature {
        std::int64_t size = -1;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::uint32_t headerCount = 0;
        bool operator==(const FileSignature&) const = default;
    };
    FileSignature fileSignature();
    // Shared: the 32 header bytes as the file holds them now, read under
    // the append lock (another opener may have added records).
    void rereadHeader();
    // Shared: Edit's lock and fresh read of the current record.
    void lockAndRereadCurrent();

    // writes
    void writeOrRaise(std::int64_t offset, const unsigned char* bytes, std::size_t count);
    void postEdit();
    void postInsert();
    // After writes: appends the end-of-file marker when the file ends with a
    // whole record that lacks it.
    void restoreEndOfFileMarker();
    // The pass of ScanVisibleRecords and ScanAllRecords.
    void scanRecords(const std::function<void(std::uint32_t, const unsigned char*)>& visit,
                     bool visibleOnly);

    // fields
    std::string textOf(const unsigned char* record, int field) const;
    void prepareFilter();

    // notifications
    void setState(TDataSetState state);
    void notifyData();
    void notifyMoved();
    void notifyWritten(std::uint32_t recno);
    void changeVisibleSet() { ++visibleSetGeneration_; }

    std::string name_;
    std::string fileName_;
    TAccessMode accessMode_;
    int bufferSize_ = 4096;
    bool setDeleted_ = false;
    bool trimCType_ = false;
    bool fastPostRecord_ = true;
    std::string filter_;
    bool filtered_ = false;
    unsigned filterOptions_ = 0;
    int waitBusyRes_ = 3000;
    xBaseVersion dbfVersion_ = xBaseVersion::xBaseIII;
    std::uint8_t foxTableFlag_ = 0;
    TDbfFieldDefs fieldDefs_;
    std::string shortDateFormat_ = "dd/MM/yyyy";
    TProxyStreamType storageType_ = TProxyStreamType::pstFile;

    TProxyStream stream_;
    std::unique_ptr<FilterExpression> expression_;
    std::vector<ExprField> exprFields_;
    TDataSetState state_ = TDataSetState::dsInactive;
    unsigned char header_[32] = {};
    std::uint32_t headerLength_ = 0;
    std::uint32_t recordLength_ = 0;
    bool openedForWrite_ = false;
    // Set by every write attempt: a table that was only read is closed
    // without touching its file.
    bool wroteSinceOpen_ = false;
    RecordWindow window_;
    TDbfRecordCache cache_;
    CurrentRecord current_;
    bool modified_ = false;
    bool eof_ = true;
    bool bof_ = true;
    const unsigned char* testRecord_ = nullptr;
    TableLocks locks_;
    int disableCount_ = 0;
    TDataSetState disabledState_ = TDataSetState::dsInactive;
    std::vector<TableObserver*> observers_;
    std::uint64_t visibleSetGeneration_ = 0;
    std::uint32_t knownRecordCount_ = 0;
    bool shared_ = false;
    FileSignature noticed_;
    std::function<void(std::uint32_t)> beforeAppendWrite_;
    // The record scans' read buffer, kept while the table is open: a fresh
    // block costs its pages again on every pass.
    DbfBlock scanBlock_;
    bool scanning_ = false;
};

// The table class every table of the program uses: a TDbfTable whose lock
// protocols start as lpClipperLock (index support is never used).
class TDbfNtxTable : public TDbfTable {
  public:
    explicit TDbfNtxTable(std::string name);
};

}  // namespace quorvel::engine
