#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

// A table of `count` records NAME = "r<n>"; the numbers in `deleted` are
// marked deleted.
std::string numberedTable(int count, const std::set<int>& deleted) {
    TableBytes t;
    t.fields = {{"NAME", 'C', 6}, {"DAY", 'D', 8}};
    // Counting from 1 makes the name agree with the physical record number, so record 4 holds "r4"
    // and a test can tell from the text which record was really read.
    for (int n = 1; n <= count; ++n) {
        t.records.push_back(
            record(pad("r" + std::to_string(n), 6) + "20090101", deleted.count(n) > 0));
    }
    return t.build();
}

class CursorTest : public ::testing::Test {
  protected:
    void open(const std::string& bytes, int bufferSize = 4096) {
        writeFile(path(), bytes);
        configureAsProgram(table, path());
        // The size is in bytes and is set before Open. A record here takes 15 bytes (the deletion
        // mark, 6 for NAME, 8 for DAY), so a size of 30 holds two records.
        table.SetBufferSize(bufferSize);
        table.Open();
    }
    std::string path() const { return dir.file("maindb.dbf"); }
    // Starts with First, so the earlier position doesn't matter, and ends at Eof with the last
    // visible record still current. Callers that need another position must set it again.
    std::vector<std::int64_t> forward() {
        std::vector<std::int64_t> seen;
        for (table.First(); !table.Eof(); table.Next())
            seen.push_back(table.RecNo());
        return seen;
    }
    std::vector<std::int64_t> backward() {
        std::vector<std::int64_t> seen;
        for (table.Last(); !table.Bof(); table.Prior())
            seen.push_back(table.RecNo());
        return seen;
    }
    // The message of the failure, whatever its class.
    template <typename F>
    void expectMessage(F&& action, const std::string& message) {
        const std::string failure = failureOf(action);
        // Cuts at the first ": " so that just the class name goes and the table's own prefix
        // stays: "Exception: maindb: Record not found" becomes "maindb: Record not found".
        const std::size_t colon = failure.find(": ");
        EXPECT_EQ(colon == std::string::npos ? failure : failure.substr(colon + 2), message)
            << failure;
    }

    // Declared before the table, so it is destroyed after it: the folder outlives the table that
    // has a file open in it.
    TempFolder dir;
    TDbfNtxTable table{"maindb"};
};

}  // namespace

TEST_F(CursorTest, WalkSkipsDeletedRecordsAndReportsPhysicalNumbers) {
    open(numberedTable(3, {2}));
    // The count is physical and includes the deleted record 2, which the walk below skips.
    EXPECT_EQ(table.RecordCount(), 3u);
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(forward(), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(table.RecNo(), 3);  // the last visible record stays current
    table.Next();
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 3);
    table.SetSetDeleted(false);
    EXPECT_EQ(forward(), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(CursorTest, WalksVisitEachVisibleRecordOnceWhateverTheCacheSize) {
    // Deleted records sit at both ends and in runs, so First has to skip forward to 2, Last has to
    // skip back to 27, and the run 7 to 9 is longer than the smallest buffers.
    const std::set<int> deleted = {1, 7, 8, 9, 14, 21, 28, 29, 30};
    std::vector<std::int64_t> expected;
    for (int n = 1; n <= 30; ++n) {
        if (!deleted.count(n))
            expected.push_back(n);
    }
    const std::vector<std::int64_t> reversed(expected.rbegin(), expected.rend());
    const int recordLength = 15;
    // Buffers of 1 to 5 records make the walks cross buffer edges often, while 29, 30 and 64 lie
    // just below, at and above the table's 30 records.
    for (int capacity : {1, 2, 3, 4, 5, 29, 30, 64}) {
        SCOPED_TRACE(capacity);
        // The previous round leaves the table open, so it is closed before open() rewrites its
        // file and changes the buffer size. In the first round this closes a table that was never
        // opened.
        table.Close();
        open(numberedTable(30, deleted), capacity * recordLength);
        EXPECT_EQ(forward(), expected);
        EXPECT_EQ(backward(), reversed);
        // Turning round at either end continues from the current record.
        table.Last();
        // Next at the last record sets Eof but keeps 27 current, so the Prior that follows gives
        // 26 and not 27. The same holds at the start, where 2 stays current and Next gives 3.
        table.Next();
        EXPECT_TRUE(table.Eof());
        table.Prior();
        EXPECT_EQ(table.RecNo(), 26);
        table.First();
        table.Prior();
        EXPECT_TRUE(table.Bof());
        table.Next();
        EXPECT_EQ(table.RecNo(), 3);
    }
}

TEST_F(CursorTest, RecNoMovesOnlyToVisibleRecords) {
    open(numberedTable(5, {2}), 30);
    table.SetRecNo(4);
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(table.GetEditText(0), "r4");
    // Record 2 is deleted and 0, 6 and -1 lie outside 1 to 5. Such a number is ignored without an
    // exception, and the cursor stays where it was.
    for (std::int64_t n : {2, 0, 6, -1}) {
        table.SetRecNo(n);
        EXPECT_EQ(table.RecNo(), 4) << n;
    }
    table.Next();
    EXPECT_EQ(table.RecNo(), 5);
    table.Prior();
    table.Prior();
    EXPECT_EQ(table.RecNo(), 3);
    table.Prior();
    EXPECT_EQ(table.RecNo(), 1);
}

TEST_F(CursorTest, EmptyViewsHaveNoCurrentRecord) {
    open(numberedTable(2, {1, 2}));
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.GetEditText(0), "");
    EXPECT_FALSE(table.GetBookmark().has_value());
    expectMessage([&] { table.Delete(); },
                  "maindb: Cannot perform this operation on an empty dataset");
    table.Close();
    EXPECT_EQ(table.RecNo(), -1);
}

TEST_F(CursorTest, ResyncAfterDeleteMovesToTheNextThenThePreviousRecord) {
    open(numberedTable(4, {}));
    table.SetRecNo(2);
    table.Delete();
    // After a delete the cursor takes the next visible record, or the previous one if there is
    // none. Deleting 4 therefore gives 3, and deleting 3 skips the already deleted 2 and gives 1.
    EXPECT_EQ(table.RecNo(), 3);
    table.Last();
    table.Delete();
    EXPECT_EQ(table.RecNo(), 3);
    table.Delete();
    EXPECT_EQ(table.RecNo(), 1);
    table.Delete();
    EXPECT_EQ(table.RecNo(), -1);
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.Bof());
    // Deleting marks records without removing them, so the count stays 4 and they can be seen
    // again once SetSetDeleted is off.
    EXPECT_EQ(table.RecordCount(), 4u);
    table.SetSetDeleted(false);
    table.First();
    EXPECT_EQ(table.RecNo(), 1);
}

TEST_F(CursorTest, PostedRecordStaysCurrentAndEditAfterDeleteFlagIsKept) {
    open(numberedTable(3, {}), 30);
    table.SetRecNo(2);
    table.Edit();
    table.SetEditText(0, "two");
    table.Post();
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.GetEditText(0), "two");
    // The walk covers three records with a buffer of two, so the posted text is checked again
    // below after the buffer has had to move on.
    EXPECT_EQ(forward(), (std::vector<std::int64_t>{1, 2, 3}));
    table.SetRecNo(2);
    EXPECT_EQ(table.GetEditText(0), "two");
}

TEST_F(CursorTest, RecordPostedToAnEmptyTableIsCurrentAndVisibleAtOnce) {
    TDbfTable creator("c");
    creator.SetDBFFileName(path());
    creator.DBFFieldDefs().Add("NAME", 'C', 6);
    creator.CreateTable();
    configureAsProgram(table, path());
    table.Open();
    EXPECT_EQ(table.RecNo(), -1);
    table.Append();
    EXPECT_EQ(table.RecNo(), 0);
    table.SetEditText(0, "first");
    table.Post();
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(table.GetEditText(0), "first");
    EXPECT_FALSE(table.Eof());
    table.Refresh();
    EXPECT_EQ(table.RecNo(), 1);
    table.Delete();
    EXPECT_EQ(table.RecNo(), -1);
    table.Append();
    table.SetEditText(0, "second");
    table.Post();
    // The deleted record 1 still occupies its number, so the second record is appended as 2.
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(forward(), (std::vector<std::int64_t>{2}));
}

TEST_F(CursorTest, AppendThenCancelLeavesTheLastVisibleRecordCurrent) {
    open(numberedTable(3, {3}));
    // Starting from record 1 shows that Cancel does not return to where Append was called: it ends
    // on 2, the last visible record, since 3 is deleted.
    table.First();
    table.Append();
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_EQ(table.GetEditText(0), "");
    table.Cancel();
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(table.RecordCount(), 3u);
}

TEST_F(CursorTest, MovingSettlesPendingChanges) {
    open(numberedTable(3, {}));
    table.First();
    table.Edit();
    table.SetEditText(0, "one");
    table.Next();  // modified: posted
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecNo(), 2);
    table.Edit();
    table.Next();  // unchanged: cancelled, nothing written
    table.Append();
    table.First();  // unchanged new record: cancelled
    // Still 3, because leaving an untouched new record cancels it, while the modified "one" was
    // posted by the move.
    EXPECT_EQ(table.RecordCount(), 3u);
    EXPECT_EQ(table.GetEditText(0), "one");
    table.Edit();
    table.SetEditText(0, "uno");
    table.Cancel();
    EXPECT_EQ(table.GetEditText(0), "one");
}

TEST_F(CursorTest, EditOnAnEmptyViewStartsANewRecord) {
    open(numberedTable(1, {1}));
    // The one record is deleted, so there is nothing to edit and Edit goes into insert state. The
    // new record gets number 2, after the hidden one.
    table.Edit();
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    table.SetEditText(0, "new");
    table.Post();
    EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(CursorTest, BookmarksReturnToVisibleRecordsOnly) {
    open(numberedTable(5, {}), 30);
    table.SetRecNo(4);
    TBookmark mark = table.GetBookmark();
    ASSERT_EQ(mark, TBookmark(4));
    table.First();
    table.GotoBookmark(mark);
    EXPECT_EQ(table.RecNo(), 4);
    table.Delete();
    table.SetRecNo(2);
    // Unlike SetRecNo, which ignores a hidden record, going to its bookmark raises an error. The
    // cursor stays on 2 either way.
    expectMessage([&] { table.GotoBookmark(mark); }, "maindb: Record not found");
    EXPECT_EQ(table.RecNo(), 2);
    table.Next();
    EXPECT_EQ(table.RecNo(), 3);
    table.FreeBookmark(mark);
    EXPECT_FALSE(mark.has_value());
    // An emptied bookmark is accepted and moves nothing.
    table.GotoBookmark(mark);
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(CursorTest, ClosedTablesAndWrongStatesRaiseThePrefixedMessages) {
    expectMessage([&] { table.First(); },
                  "maindb: Cannot perform this operation on a closed dataset");
    expectMessage([&] { table.Append(); },
                  "maindb: Cannot perform this operation on a closed dataset");
    expectMessage([&] { table.Post(); },
                  "maindb: Cannot perform this operation on a closed dataset");
    open(numberedTable(1, {}));
    expectMessage([&] { table.Post(); }, "maindb: Dataset not in edit or insert mode");
    expectMessage([&] { table.SetEditText(0, "x"); }, "maindb: Dataset not in edit or insert mode");
    // The lock setters refuse an open table, and their message starts with the method's name
    // instead of the table's.
    expectMessage([&] { table.SetLockProtocol(LockProtocolType::lpNone); },
                  "TDbfTable.SetLockProtocol: Can't change lock protocol while dataset is "
                  "active!");
    expectMessage([&] { table.SetLobLockProtocol(LockProtocolType::lpNone); },
                  "TDbfTable.SetLobLockProtocol: Can't change lock protocol while dataset is "
                  "active!");
}

namespace {
// Keeps the notifications as text in order of arrival, so one comparison checks their kind, their
// order and the record number at that moment.
struct RecordingObserver : TableObserver {
    std::vector<std::string> events;
    void stateChanged(TDbfTable& t) override {
        events.push_back("state " + std::to_string(static_cast<int>(t.State())));
    }
    void dataChanged(TDbfTable&) override { events.push_back("data"); }
    void currentRecordMoved(TDbfTable& t) override {
        events.push_back("moved " + std::to_string(t.RecNo()));
    }
    void recordWritten(TDbfTable&, std::uint32_t n) override {
        events.push_back("written " + std::to_string(n));
    }
    void fieldChanged(TDbfTable&, int f) override {
        events.push_back("field " + std::to_string(f));
    }
};
}  // namespace

TEST_F(CursorTest, ObserversHearChangesUnlessControlsAreDisabled) {
    RecordingObserver seen;
    table.AddObserver(&seen);
    open(numberedTable(3, {}));
    table.Next();
    table.Edit();
    table.SetEditText(0, "x");
    table.Post();
    table.Append();
    table.SetEditText(0, "y");
    table.Post();
    // Opening gives "state 1" and "data". Each Post reports the return to browse state, then the
    // written record, then the move to it. Append reports just "state 3", with no move until the
    // new record 4 is posted.
    EXPECT_EQ(seen.events,
              (std::vector<std::string>{"state 1", "data", "moved 2", "state 2", "field 0",
                                        "state 1", "written 2", "moved 2", "state 3", "field 0",
                                        "state 1", "written 4", "moved 4"}));
    seen.events.clear();
    table.DisableControls();
    // Disabling nests: after two calls the first EnableControls still reports nothing. The second
    // one sums up the moves and the edit as the present state and one "data".
    table.DisableControls();
    table.First();
    table.Next();
    table.Edit();
    table.EnableControls();
    EXPECT_TRUE(seen.events.empty());
    table.EnableControls();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"state 2", "data"}));
    // The observer is local to the test and dies before the fixture's table, so it is taken off
    // the table first. Cancel then adds no event.
    table.RemoveObserver(&seen);
    table.Cancel();
    EXPECT_EQ(seen.events.size(), 2u);
}

TEST_F(CursorTest, RandomAccessForViewsLeavesTheCursorAlone) {
    // 2000 records of 15 bytes are far more than 4096 bytes can hold, so reading record 1234 while
    // the cursor is on 10 reaches well outside one buffer.
    open(numberedTable(2000, {3, 500, 1999}), 4096);
    table.SetRecNo(10);
    const std::vector<std::uint32_t> visible = table.VisibleRecordNumbers();
    EXPECT_EQ(visible.size(), 1997u);
    // Index 2 holds 4 because record 3 is deleted: the list runs 1, 2, 4.
    EXPECT_EQ(visible[2], 4u);
    EXPECT_EQ(visible.back(), 2000u);
    EXPECT_TRUE(table.IsRecordVisible(4));
    EXPECT_FALSE(table.IsRecordVisible(500));
    EXPECT_FALSE(table.IsRecordVisible(2001));
    std::string bytes;
    ASSERT_TRUE(table.ReadRecordBytes(1234, bytes));
    EXPECT_EQ(table.FieldTextOf(bytes, 0), "r1234");
    EXPECT_EQ(table.FieldTextOf(bytes, 1), "01/01/2009");
    EXPECT_FALSE(table.ReadRecordBytes(2001, bytes));
    EXPECT_EQ(table.RecNo(), 10);
    // Moving on to 11 shows that the real position was kept, not just the number RecNo reports.
    table.Next();
    EXPECT_EQ(table.RecNo(), 11);
}
