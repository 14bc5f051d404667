#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

// Records of a wide NAME ("r<n>" padded to 200 bytes), a KIND that is "odd" or
// "even" and a date; every seventh record deleted. Wide records make a table
// of a few thousand records span more than one of the scan's blocks.
constexpr int kNameWidth = 200;

std::string kindOf(int n) {
    return n % 2 ? "odd" : "even";
}

std::string wideTable(int count) {
    TableBytes t;
    t.fields = {{"NAME", 'C', kNameWidth}, {"KIND", 'C', 4}, {"DAY", 'D', 8}};
    for (int n = 1; n <= count; ++n) {
        // The last date digit runs from 1 to 9, since n % 9 is at most 8: n = 8 gives 20090109 and
        // n = 9 gives 20090101. It stays a single digit, so DAY keeps its eight bytes and the
        // record its length of 1 + 200 + 4 + 8 = 213.
        t.records.push_back(record(pad("r" + std::to_string(n), kNameWidth) + pad(kindOf(n), 4) +
                                       "2009010" + std::to_string(1 + n % 9),
                                   n % 7 == 0));
    }
    return t.build();
}

class ScanTest : public ::testing::Test {
  protected:
    // The file has to exist and be named before Open. A test that needs the closed table uses it
    // before calling this.
    void open(const std::string& bytes) {
        writeFile(path(), bytes);
        configureAsProgram(table, path());
        table.Open();
    }
    std::string path() const { return dir.file("maindb.dbf"); }

    // Declared ahead of the table, so the table is destroyed first and the folder is removed after
    // it.
    TempFolder dir;
    TDbfNtxTable table{"maindb"};
};

struct ScanCase {
    // Becomes the last part of the test's name, so it must be unique and free of blanks.
    const char* name;
    bool hideDeleted;
    const char* filter;  // empty: filtering off
};

// ScanTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ScanVisibleRecordsTest : public ScanTest, public ::testing::WithParamInterface<ScanCase> {};

}  // namespace

TEST_P(ScanVisibleRecordsTest, HandsOverTheRecordsTheCursorWalksWithTheirFileBytes) {
    const int count = 6000;  // about 1.3 MiB of records
    const std::string file = wideTable(count);
    open(file);
    table.SetSetDeleted(GetParam().hideDeleted);
    if (*GetParam().filter != '\0') {
        table.SetFilter(GetParam().filter);
        table.SetFiltered(true);
    }
    // The cursor walk is the reference. Numbers and names are collected index for index, and the
    // scan must give the same lists in the same order.
    std::vector<std::int64_t> walked;
    std::vector<std::string> walkedNames;
    for (table.First(); !table.Eof(); table.Next()) {
        walked.push_back(table.RecNo());
        walkedNames.push_back(table.GetEditText(0));
    }
    ASSERT_FALSE(walked.empty());
    // The walk ended at Eof, so the cursor is put on a known record with visible neighbours. With
    // KIND='odd' the walk begins 1, 3, 5: the cursor goes to 3, and Next after the scan must reach
    // 5.
    table.SetRecNo(walked[1]);

    const unsigned recordLength = 1 + kNameWidth + 4 + 8;
    // Taking the end marker and the records off the file size leaves the header, 32 + 3 * 32 + 1 =
    // 129 bytes. Record 2 then starts at 129 + 213 = 342.
    const size_t headerLength = file.size() - 1 - static_cast<size_t>(count) * recordLength;
    std::vector<std::int64_t> scanned;
    std::vector<std::string> scannedNames;
    size_t bytesDiffer = 0;
    table.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* bytes) {
        scanned.push_back(recno);
        scannedNames.push_back(table.FieldTextOf(bytes, 0));
        // Record numbers start at 1, hence recno - 1. The comparison covers the deletion flag as
        // well as the fields, and differences are counted for one check after the scan.
        if (std::memcmp(bytes, file.data() + headerLength + (recno - 1) * recordLength,
                        recordLength) != 0) {
            ++bytesDiffer;
        }
    });
    EXPECT_EQ(scanned, walked);
    EXPECT_EQ(scannedNames, walkedNames);
    EXPECT_EQ(bytesDiffer, 0u);
    // The cursor stays where it was and walks on from there.
    EXPECT_EQ(table.RecNo(), walked[1]);
    table.Next();
    EXPECT_EQ(table.RecNo(), walked[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Visibility, ScanVisibleRecordsTest,
    ::testing::Values(ScanCase{"DeletedHidden", true, ""}, ScanCase{"DeletedShown", false, ""},
                      ScanCase{"Filtered", true, "KIND='odd'"},
                      ScanCase{"FilteredWithDeletedShown", false, "KIND='even' and NAME<>'r8'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanTest, ScanOfAClosedOrEmptyTable) {
    // The table has not been opened yet, so this must come before open. The message begins with
    // the name given to the table's constructor.
    EXPECT_EQ(
        failureOf([&] { table.ScanVisibleRecords([](std::uint32_t, const unsigned char*) {}); }),
        "EDatabaseError: maindb: Cannot perform this operation on a closed dataset");
    open(wideTable(0));
    int visits = 0;
    table.ScanVisibleRecords([&](std::uint32_t, const unsigned char*) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST_F(ScanTest, FieldTextOfRecordBytesConvertsLikeTheCursor) {
    open(wideTable(3));
    table.SetRecNo(2);
    std::string bytes;
    ASSERT_TRUE(table.ReadRecordBytes(2, bytes));
    // This points into bytes, which must stay alive and unchanged while the fields are converted.
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int field = 0; field < table.FieldCount(); ++field) {
        EXPECT_EQ(table.FieldTextOf(record, field), table.GetEditText(field)) << field;
    }
    // The table has fields 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(table.FieldTextOf(record, 3), Exception);
}

// ---- the generation of the visible set -------------------------------------------

namespace {

struct GenerationCase {
    const char* name;
    // Also true where an action could have changed the set but did not, such as a refresh of an
    // untouched file.
    bool changes;
    std::function<void(TDbfTable&, const std::string& path)> action;
};

// Adds one record at the end of the file the way another program would.
void appendBehindTheTable(const std::string& path) {
    std::string bytes = readFile(path);
    // ASSERT_EQ needs a void function, and a failure returns from this helper but not from the
    // calling test.
    ASSERT_EQ(bytes.back(), '\x1A');
    bytes.pop_back();
    // The header is left alone and keeps its old record count, so the added record shows only in
    // the length of the file.
    bytes += record(pad("r99", kNameWidth) + pad("odd", 4) + "20090101");
    bytes += '\x1A';
    writeFile(path, bytes);
}

class GenerationTest : public ScanTest, public ::testing::WithParamInterface<GenerationCase> {};

}  // namespace

TEST_P(GenerationTest, ChangesExactlyWhenTheVisibleRecordsMayHaveChanged) {
    open(wideTable(10));
    table.SetRecNo(3);
    // Read after the open and the move, so neither counts as part of the action.
    const std::uint64_t before = table.VisibleSetGeneration();
    GetParam().action(table, path());
    EXPECT_EQ(table.VisibleSetGeneration() != before, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, GenerationTest,
    ::testing::Values(
        GenerationCase{"Walk", false,
                       [](TDbfTable& t, const std::string&) {
                           for (t.First(); !t.Eof(); t.Next()) {
                           }
                           t.Last();
                           t.Prior();
                           t.SetRecNo(5);
                           t.GotoBookmark(t.GetBookmark());
                       }},
        GenerationCase{"ControlsDisabledAndEnabled", false,
                       [](TDbfTable& t, const std::string&) {
                           t.DisableControls();
                           t.First();
                           t.EnableControls();
                       }},
        GenerationCase{"ScansAndReads", false,
                       [](TDbfTable& t, const std::string&) {
                           t.VisibleRecordNumbers();
                           t.ScanVisibleRecords([](std::uint32_t, const unsigned char*) {});
                           t.IsRecordVisible(2);
                           t.RecordCount();
                       }},
        GenerationCase{"EditCancelled", false,
                       [](TDbfTable& t, const std::string&) {
                           t.Edit();
                           t.SetEditText(1, "even");
                           t.Cancel();
                           t.Append();
                           t.Cancel();
                       }},
        GenerationCase{"FilteringSetToWhatItIs", false,
                       [](TDbfTable& t, const std::string&) { t.SetFiltered(false); }},
        GenerationCase{"FilterTextOnly", false,
                       [](TDbfTable& t, const std::string&) { t.SetFilter("KIND='odd'"); }},
        GenerationCase{"Refresh", true, [](TDbfTable& t, const std::string&) { t.Refresh(); }},
        GenerationCase{"FilteringSwitchedOn", true,
                       [](TDbfTable& t, const std::string&) {
                           t.SetFilter("KIND='odd'");
                           t.SetFiltered(true);
                       }},
        GenerationCase{"DeletedShown", true,
                       [](TDbfTable& t, const std::string&) { t.SetSetDeleted(false); }},
        GenerationCase{"EditPosted", true,
                       [](TDbfTable& t, const std::string&) {
                           t.Edit();
                           t.SetEditText(1, "even");
                           t.Post();
                       }},
        GenerationCase{"EditSettledByAMove", true,
                       [](TDbfTable& t, const std::string&) {
                           t.Edit();
                           t.SetEditText(1, "even");
                           t.Next();
                       }},
        GenerationCase{"Appended", true,
                       [](TDbfTable& t, const std::string&) {
                           t.Append();
                           t.SetEditText(0, "new");
                           t.Post();
                       }},
        GenerationCase{"Deleted", true, [](TDbfTable& t, const std::string&) { t.Delete(); }},
        GenerationCase{"ClosedAndOpened", true,
                       [](TDbfTable& t, const std::string&) {
                           t.Close();
                           t.Open();
                       }},
        GenerationCase{"AppendedByAnotherProgramThenOnlyRead", false,
                       [](TDbfTable& t, const std::string& path) {
                           appendBehindTheTable(path);
                           // The readings find the new record and change nothing.
                           EXPECT_EQ(t.RecordCount(), 11u);
                           EXPECT_EQ(t.VisibleRecordNumbers().back(), 11u);
                           std::uint32_t all = 0;
                           t.ScanAllRecords([&](std::uint32_t, const unsigned char*) { ++all; });
                           EXPECT_EQ(all, 11u);
                           EXPECT_TRUE(t.IsRecordVisible(11));
                       }},
        GenerationCase{"AppendedByAnotherProgramThenLast", true,
                       [](TDbfTable& t, const std::string& path) {
                           appendBehindTheTable(path);
                           t.Last();
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanTest, GenerationAfterAnAppendIsNotCountedTwice) {
    // The record count the table writes itself is no news at the next look.
    open(wideTable(4));
    table.Append();
    table.SetEditText(0, "new");
    table.Post();
    // Taken after Post, so the change made by the append is already in it and a later one would be
    // a second count.
    const std::uint64_t afterPost = table.VisibleSetGeneration();
    table.Last();
    table.RecordCount();
    EXPECT_EQ(table.VisibleSetGeneration(), afterPost);
    // Four records plus the new one. The table is too short to reach a deleted seventh record.
    EXPECT_EQ(table.RecNo(), 5);
}
