#include <gtest/gtest.h>

#include <functional>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

// NAME C(6) + DAY D(8): record length 15, header length 97.
TableBytes twoRecords(bool endMarker = true) {
    TableBytes t;
    t.fields = {{"NAME", 'C', 6}, {"DAY", 'D', 8}};
    t.records = {record("alpha 20090101"), record("beta  20100202")};
    // Without the marker the file ends right after record 2, at 127 bytes instead of 128.
    t.endMarker = endMarker;
    return t;
}

class WriteTest : public ::testing::Test {
  protected:
    void open(const TableBytes& t) {
        writeFile(path(), t.build());
        configureAsProgram(table, path());
        table.Open();
        table.ProxyStream().OnTrace = [this](const ProxyStreamEvent& e) { events.push_back(e); };
    }
    std::string path() const { return dir.file("maindb.dbf"); }
    // Leaves out lock events and keeps the order of the writes, which the tests compare along with
    // offsets and bytes.
    std::vector<std::pair<std::int64_t, std::string>> writes() const {
        std::vector<std::pair<std::int64_t, std::string>> w;
        for (const auto& e : events) {
            if (e.kind == ProxyStreamEvent::write)
                w.emplace_back(e.offset, e.bytes);
        }
        return w;
    }
    TempFolder dir;
    std::vector<ProxyStreamEvent> events;  // outlives the table, which writes as it closes
    TDbfNtxTable table{"maindb"};
};

using Writes = std::vector<std::pair<std::int64_t, std::string>>;

}  // namespace

TEST_F(WriteTest, PostOfAnEditWritesExactlyTheRecord) {
    open(twoRecords());
    table.Next();
    table.Edit();
    // NAME holds six characters, so this is stored as "gamma-". The date below is typed as day,
    // month, year and stored as 09870305.
    table.SetEditText(0, "gamma-long");
    table.SetEditText(1, "05/03/0987");
    EXPECT_TRUE(writes().empty());  // nothing reaches the file before Post
    table.Post();
    // One write of 15 bytes at offset 112, the start of record 2. The record count is unchanged,
    // so no header write follows.
    EXPECT_EQ(writes(), (Writes{{97 + 15, " gamma-09870305"}}));
    table.Close();
    // The old end marker is still in place, so Close must not add another.
    const std::string expected = twoRecords().build().replace(97 + 15, 15, " gamma-09870305");
    EXPECT_EQ(readFile(path()), expected);
}

TEST_F(WriteTest, PostOfANewRecordWritesTheRecordThenTheHeader) {
    const TableBytes t = twoRecords();
    open(t);
    table.Append();
    table.SetEditText(0, "delta");
    table.Post();
    // The 32 header bytes are expected back as they were, but for the record count at offset 4,
    // which goes from 2 to 3.
    std::string header = t.build().substr(0, 32);
    putU32(header, 4, 3);
    EXPECT_EQ(writes(), (Writes{{97 + 30, " delta         "}, {0, header}}));
    // The record went over the end-of-file marker; closing adds a new one.
    EXPECT_EQ(readFile(path()).size(), 97u + 45u);
    table.Close();
    std::string expected = t.build();
    expected.replace(0, 32, header);
    // One byte, the old marker at offset 127, gives way to 15 record bytes and a new marker, so
    // the file grows from 128 to 143 bytes.
    expected.replace(97 + 30, 1, " delta         \x1A");
    EXPECT_EQ(readFile(path()), expected);
}

TEST_F(WriteTest, AppendToAFileWithoutMarkerOrWithAPartialRecord) {
    struct Case {
        const char* what;
        std::string trailing;
    };
    const Case cases[] = {{"no marker", ""}, {"partial record", "xyz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first round the table has not been opened yet, so Close has to accept that.
        table.Close();
        // Cleared after Close, because closing adds an end marker and that write of the round
        // before must not count here.
        events.clear();
        writeFile(path(), twoRecords(false).build() + c.trailing);
        configureAsProgram(table, path());
        table.Open();
        table.ProxyStream().OnTrace = [this](const ProxyStreamEvent& e) { events.push_back(e); };
        table.Append();
        table.SetEditText(0, "delta");
        table.Post();
        ASSERT_EQ(writes().size(), 2u);
        // The place comes from the whole records: two of them end at 127, so the stray bytes at
        // 127 to 129 are written over.
        EXPECT_EQ(writes()[0].first, 97 + 30);
        table.Close();
        const std::string bytes = readFile(path());
        EXPECT_EQ(bytes.size(), 97u + 45u + 1u);
        EXPECT_EQ(bytes.back(), '\x1A');
    }
}

TEST_F(WriteTest, DeleteWritesTheRecordWithItsFlagAndKeepsUnpostedChangesOut) {
    open(twoRecords());
    table.Edit();
    table.SetEditText(0, "zzz");
    // Deleting from edit state drops the edit: the bytes written carry the stored name and not
    // "zzz".
    table.Delete();
    EXPECT_EQ(writes(), (Writes{{97, "*alpha 20090101"}}));
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    // The cursor moves off the deleted record, while RecordCount at the end still includes it.
    EXPECT_EQ(table.RecNo(), 2);
    table.Append();
    table.Delete();  // in insert state: cancels
    EXPECT_EQ(writes().size(), 1u);
    EXPECT_EQ(table.RecordCount(), 2u);
}

TEST_F(WriteTest, NoLockReachesTheSystemUnderExclusiveAccess) {
    // configureAsProgram leaves exclusive access. On a table shared with others an edit, append or
    // delete traces locks as well.
    open(twoRecords());
    table.Edit();
    table.SetEditText(0, "x");
    table.Post();
    table.Append();
    table.SetEditText(0, "y");
    table.Post();
    table.Delete();
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, ProxyStreamEvent::write);
    }
    // One write for the edit, two for the append (record and header) and one for the delete.
    EXPECT_EQ(writes().size(), 4u);
}

TEST_F(WriteTest, FieldTextFollowsTheConversions) {
    TableBytes t;
    t.fields = {
        {"NAME", 'C', 15}, {"DAY", 'D', 8}, {"QTY", 'N', 5}, {"PRICE", 'N', 8, 2}, {"OK", 'L', 1}};
    // NAME has two blanks before ABC and ten after it. Reading takes off the trailing ones and
    // keeps the indent.
    t.records = {record("  ABC          20090230" + std::string("   42") + "   12.50" + "F")};
    open(t);
    EXPECT_EQ(table.GetEditText(0), "  ABC");
    EXPECT_EQ(table.GetEditText(1), "");  // no 30 February
    EXPECT_TRUE(table.IsFieldNull(1));
    EXPECT_EQ(table.GetEditText(2), "42");
    EXPECT_EQ(table.GetEditText(3), "12.50");
    EXPECT_EQ(table.GetEditText(4), "False");
    table.Edit();
    struct Case {
        int field;
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {0, "", "               "},
        {0, "12345678901234567890", "123456789012345"},
        {1, "", "        "},
        {1, "5/3/987", "09870305"},
        {1, "31/12/2009", "20091231"},
        {2, "-7", "   -7"},
        {2, "", "     "},
        {3, "3.14159", "    3.14"},
        {4, "T", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Text is set from the left and numbers from the right: -7 in the five bytes of QTY
        // becomes three blanks and -7. Text beyond 15 characters is cut, and 3.14159 comes down to
        // the two decimals of PRICE. No case is posted; FieldBytes reads the record being edited.
        table.SetEditText(c.field, c.text);
        EXPECT_EQ(table.FieldBytes(c.field), c.bytes);
    }
    // A bad date already in the file reads as null, but one typed in is refused.
    EXPECT_EQ(failureOf([&] { table.SetEditText(1, "31/02/2009"); }),
              "EConvertError: '31/02/2009' is not a valid date");
    EXPECT_THROW(table.SetEditText(2, "4x"), EConvertError);
    EXPECT_THROW(table.SetEditText(4, "maybe"), EConvertError);
    // Without trimming the field is read at its full width, so "ab" comes back followed by 13
    // blanks.
    table.SetTrimCType(false);
    table.SetEditText(0, "ab");
    EXPECT_EQ(table.GetEditText(0), "ab             ");
}

TEST_F(WriteTest, InnerStreamTablesWorkWithoutAFile) {
    table.SetStorageType(TProxyStreamType::pstInnerStream);
    table.SetDBFFileName("memory");
    // The new table gets its one column from this definition, so it is added before CreateTable.
    table.DBFFieldDefs().Add("NAME", 'C', 6);
    table.CreateTable();
    table.SetAccessMode(18);
    table.Open();
    table.Append();
    table.SetEditText(0, "mem");
    table.Post();
    // Closing appends the end marker, so the bytes are looked at afterwards.
    table.Close();
    const std::vector<unsigned char>& bytes = table.ProxyStream().InnerStream();
    const std::string s(bytes.begin(), bytes.end());
    // Header, one descriptor, the terminator with one byte after it, a record of 1 + 6 bytes and
    // the marker make 74. The record therefore starts at 66.
    EXPECT_EQ(s.size(), 32u + 32u + 2u + 7u + 1u);
    EXPECT_EQ(s.substr(66), " mem   \x1A");
    EXPECT_EQ(getU32(s, 4), 1u);
    EXPECT_FALSE(std::filesystem::exists("memory"));
}

TEST(MemoryRegistry, TracksBlocksAndRefusesZeroBytesForAnOwner) {
    TDbfMemMgr& registry = TDbfMemMgr::instance();
    // The registry is shared by the whole process, so later counts are compared with this value
    // and not with zero.
    const std::size_t before = registry.BlockCount();
    {
        // The block gives its memory back at the end of this scope, which brings the count down
        // again.
        DbfBlock block;
        block.allocate(100, &registry, "test");
        EXPECT_EQ(registry.BlockCount(), before + 1);
        // Index 99 is the last of the 100 bytes; new memory is expected to be zero up to there.
        EXPECT_EQ(block.data()[99], 0);
    }
    EXPECT_EQ(registry.BlockCount(), before);
    EXPECT_EQ(failureOf([&] { registry.Alloc(0, &registry, "test"); }),
              "Exception: TDbfOneAlloc: Can not allocate 0 bytes memory!");
    int notRegistered = 0;
    // An address the registry does not know must be ignored: this one is on the stack and must not
    // reach the heap's release function.
    registry.Free(&notRegistered);
    registry.Free(nullptr);
    EXPECT_EQ(registry.BlockCount(), before);
}

// ---- the end-of-file marker at Close ----------------------------------------------

namespace {

struct UpkeepCase {
    const char* name;
    bool endMarker;
    std::string trailing;                    // bytes after the records (and marker)
    std::function<void(TDbfTable&)> action;  // run between Open and Close
    bool changesFile;
    // Looked at only when changesFile is true.
    bool markerAdded;  // the file ends with a new marker after Close
};

void readOnly(TDbfTable& t) {
    for (t.First(); !t.Eof(); t.Next()) {
    }
}

void refusedEdit(TDbfTable& t) {
    t.Edit();
    // The date does not exist, so Close finds the table in edit state with nothing changed.
    EXPECT_THROW(t.SetEditText(1, "30/02/2024"), EConvertError);
}

void postedEdit(TDbfTable& t) {
    t.Edit();
    t.SetEditText(0, "omega");
    t.Post();
}

class EndOfFileUpkeepTest : public ::testing::TestWithParam<UpkeepCase> {};

}  // namespace

// A torn last record (9 of its 15 bytes) is never completed into a record, and
// a table that was only read leaves its file as it found it.
TEST_P(EndOfFileUpkeepTest, CloseWritesTheMarkerOnlyAfterWritesAndAWholeLastRecord) {
    const UpkeepCase& c = GetParam();
    TempFolder dir;
    const std::string path = dir.file("t.dbf");
    const std::string before = twoRecords(c.endMarker).build() + c.trailing;
    writeFile(path, before);
    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.Open();
    c.action(table);
    table.Close();
    // The marker is written during Close, so the file is read after it.
    const std::string after = readFile(path);
    if (!c.changesFile) {
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_EQ(after.substr(97, 15), " omega 20090101");
    EXPECT_EQ(after.size(), before.size() + (c.markerAdded ? 1 : 0));
    // From record 2 on, the old bytes must survive, a torn tail included. Without a marker the
    // file goes from 127 to 128 bytes; with the nine torn bytes it stays at 136.
    EXPECT_EQ(after.substr(97 + 15), before.substr(97 + 15) + (c.markerAdded ? "\x1A" : ""));
    table.Open();
    // On reopening, the torn bytes must not count as a third record.
    EXPECT_EQ(table.RecordCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, EndOfFileUpkeepTest,
    ::testing::Values(
        UpkeepCase{"read_without_marker", false, "", readOnly, false, false},
        UpkeepCase{"read_torn_tail", false, " gamma 20", readOnly, false, false},
        UpkeepCase{"refused_edit_torn_tail", false, " gamma 20", refusedEdit, false, false},
        UpkeepCase{"refused_edit_without_marker", false, "", refusedEdit, false, false},
        UpkeepCase{"posted_edit_torn_tail", false, " gamma 20", postedEdit, true, false},
        UpkeepCase{"posted_edit_with_marker", true, "", postedEdit, true, false},
        UpkeepCase{"posted_edit_without_marker", false, "", postedEdit, true, true}),
    [](const ::testing::TestParamInfo<UpkeepCase>& info) { return info.param.name; });
