// Writes that fail part way through an operation: the failure is raised with
// the system's text, every lock the operation took is released, and the file
// stays readable with exactly the records posted before.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;
using quorvel::test::failureOf;

namespace {

// NAME C(6) + DAY D(8): record length 15, header length 97.
TableBytes twoRecords() {
    // The file is 128 bytes long: record 1 at offset 97, record 2 at 112 and the end marker at
    // 127, which is also where an appended record goes.
    TableBytes t;
    t.fields = {{"NAME", 'C', 6}, {"DAY", 'D', 8}};
    t.records = {record("alpha 20090101"), record("beta  20100202")};
    return t;
}

// Read-write, shared with everyone: every lock reaches the system.
constexpr unsigned kSharedReadWrite = TAccessMode::kOpenReadWrite | TAccessMode::kShareDenyNone;
// A record is locked at this base plus its number, so record 2 is locked at 1000000002. The base
// itself is the lock an append takes first.
constexpr std::int64_t kClipperBase = 1000000000;

// The part of a trace event the tests compare. The defaulted equality lets whole vectors be
// compared, so the order and number of lock calls are checked too.
struct LockEvent {
    ProxyStreamEvent::Kind kind;
    std::int64_t offset;
    bool operator==(const LockEvent&) const = default;
};

class WriteFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(path(), before);
        configureAsProgram(table, path());
        // configureAsProgram leaves exclusive access, under which no lock would be traced, so the
        // mode is replaced before Open.
        table.SetAccessMode(kSharedReadWrite);
        table.Open();
        // Installed after Open, so locks taken while opening are not in the list.
        table.ProxyStream().OnTrace = [this](const ProxyStreamEvent& e) {
            if (e.kind != ProxyStreamEvent::write) {
                // Checked here because the recorded event does not carry the flag on.
                EXPECT_TRUE(e.granted);
                locks.push_back({e.kind, e.offset});
            }
        };
    }

    // Fails write number `which` (counted from 1) of what follows with `error`.
    void failWrite(int which, int error) {
        writesSeen = 0;
        // The count runs on past the failing write, so one write fails and later ones, such as
        // those that undo the operation, go through. With which = 2 the calls return 0, error, 0.
        table.ProxyStream().WriteFault = [this, which, error](std::int64_t, std::int64_t) {
            return ++writesSeen == which ? error : 0;
        };
    }

    std::string path() const { return dir.file("t.dbf"); }

    // What a fresh table object reads from the file.
    std::vector<std::string> namesInTheFile() {
        TDbfNtxTable reader("reader");
        configureAsProgram(reader, path());
        // A reader: an exclusive opener is kept out while the table is shared.
        reader.SetAccessMode(TAccessMode::kShareDenyWrite);
        reader.Open();
        std::vector<std::string> names;
        for (reader.First(); !reader.Eof(); reader.Next()) {
            names.push_back(reader.GetEditText(0));
        }
        EXPECT_EQ(reader.RecordCount(), names.size());
        return names;
    }

    TempFolder dir;
    const std::string before = twoRecords().build();
    int writesSeen = 0;
    std::vector<LockEvent> locks;
    TDbfNtxTable table{"maindb"};
};

const std::vector<std::string> kPostedBefore{"alpha", "beta"};

}  // namespace

TEST_F(WriteFailureTest, AFailedEditRaisesTheSystemTextAndUnlocks) {
    // Moves to record 2, hence the lock at base + 2 below.
    table.Next();
    table.Edit();
    table.SetEditText(0, "gamma");
    failWrite(1, ENOSPC);
    EXPECT_EQ(failureOf([&] { table.Post(); }),
              "EDatabaseError: TDbfTable: No space left on device");
    // A failed Post must keep the edit, or the second Post below would have nothing to write.
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(locks, (std::vector<LockEvent>{{ProxyStreamEvent::lock, kClipperBase + 2},
                                             {ProxyStreamEvent::unlock, kClipperBase + 2}}));
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(namesInTheFile(), kPostedBefore);
    // The edit is still there: once the disk has room, posting it works.
    table.ProxyStream().WriteFault = nullptr;
    table.Post();
    EXPECT_EQ(namesInTheFile(), (std::vector<std::string>{"alpha", "gamma"}));
}

TEST_F(WriteFailureTest, AFailedAppendTakesItsRecordBackAndUnlocks) {
    struct Case {
        const char* what;
        int failingWrite;  // 1: the record, 2: the header after it
        int error;
        const char* message;
    };
    const Case cases[] = {
        {"record write", 1, EIO, "TDbfTable: Input/output error"},
        {"header write", 2, ENOSPC, "TDbfTable: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share the fixture, so the events of the case before are dropped.
        locks.clear();
        table.Append();
        table.SetEditText(0, "delta");
        // In the second case the record is already in the file when the header write fails, so the
        // table has to take it back and restore the marker.
        failWrite(c.failingWrite, c.error);
        EXPECT_EQ(failureOf([&] { table.Post(); }), std::string("EDatabaseError: ") + c.message);
        EXPECT_EQ(table.State(), TDataSetState::dsInsert);
        // The append lock comes first, then that of the new record 3, and they are released in
        // reverse order.
        EXPECT_EQ(locks, (std::vector<LockEvent>{{ProxyStreamEvent::lock, kClipperBase},
                                                 {ProxyStreamEvent::lock, kClipperBase + 3},
                                                 {ProxyStreamEvent::unlock, kClipperBase + 3},
                                                 {ProxyStreamEvent::unlock, kClipperBase}}));
        // Byte for byte as before, the end-of-file marker the record went
        // over included.
        EXPECT_EQ(readFile(path()), before);
        EXPECT_EQ(namesInTheFile(), kPostedBefore);
        // The table's own count has to stay at 2 as well: the next case expects its append to lock
        // record 3 again.
        EXPECT_EQ(table.RecordCount(), 2u);
        // The failed Post leaves the table in insert state; cancelling lets the next case begin
        // with a fresh Append.
        table.Cancel();
    }
    // Posting again adds the record once.
    table.ProxyStream().WriteFault = nullptr;
    table.Append();
    table.SetEditText(0, "delta");
    table.Post();
    table.Close();
    EXPECT_EQ(namesInTheFile(), (std::vector<std::string>{"alpha", "beta", "delta"}));
    // The record replaces the marker and Close writes a new one, so the file grows by just the
    // record, from 128 to 143 bytes.
    EXPECT_EQ(readFile(path()).size(), before.size() + 15);
}

TEST_F(WriteFailureTest, AFailedAppendPutsBackTheHeaderTheFileHad) {
    // Another writer was killed between its record and its header: the file
    // holds a third whole record its header does not count. An append that
    // fails on its own header write leaves the file as it found it, that
    // header included; bringing the count into line is an open's work.
    std::string unheaded = before;
    ASSERT_EQ(unheaded.back(), '\x1A');
    unheaded.pop_back();
    unheaded += record("gamma 20110303") + '\x1A';
    writeFile(path(), unheaded);
    table.Append();
    table.SetEditText(0, "delta");
    failWrite(2, ENOSPC);
    EXPECT_EQ(failureOf([&] { table.Post(); }),
              "EDatabaseError: TDbfTable: No space left on device");
    EXPECT_EQ(readFile(path()), unheaded);
    EXPECT_EQ(table.RecordCount(), 3u);
    table.Cancel();
}

TEST_F(WriteFailureTest, AFailedDeleteKeepsTheRecordAndUnlocks) {
    failWrite(1, EROFS);
    // The cursor is on record 1 since Open, hence the lock at base + 1.
    EXPECT_THROW(table.Delete(), EDatabaseError);
    EXPECT_EQ(locks, (std::vector<LockEvent>{{ProxyStreamEvent::lock, kClipperBase + 1},
                                             {ProxyStreamEvent::unlock, kClipperBase + 1}}));
    // A delete that works moves on to the next record; a failed one must stay.
    EXPECT_EQ(table.RecNo(), 1);
    table.Close();
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(namesInTheFile(), kPostedBefore);
}

// ---- LoadFromFile ----------------------------------------------------------------

namespace {

struct LoadCase {
    const char* what;
    TProxyStreamType type;
};

// Runs each test on a stream over a file and on one held in memory, both starting with the same
// content.
class LoadFromFileTest : public ::testing::TestWithParam<LoadCase> {
  protected:
    void SetUp() override {
        writeFile(target(), "old content");
        stream.ProxyStreamType = GetParam().type;
        stream.FileName = target();
        stream.AccessMode.SetAccessMode(TAccessMode::kOpenReadWrite);
        stream.AccessMode.GetAccessMode();
        stream.OpenStream();
        // A fatal failure in SetUp keeps the test body from running on a closed stream.
        ASSERT_TRUE(stream.IsOpen());
        if (GetParam().type == TProxyStreamType::pstInnerStream) {
            stream.InnerStream().assign(before.begin(), before.end());
        }
    }
    std::string target() const { return dir.file("target.dbf"); }
    // Looks where the stream type keeps its data: in the memory buffer, or in the file through a
    // separate handle.
    std::string content() {
        if (GetParam().type == TProxyStreamType::pstInnerStream) {
            return std::string(stream.InnerStream().begin(), stream.InnerStream().end());
        }
        return readFile(target());
    }

    TempFolder dir;
    const std::string before = "old content";
    TProxyStream stream;
};

}  // namespace

TEST_P(LoadFromFileTest, ReplacesTheContentWithTheWholeFile) {
    // Longer than one piece of the copy.
    std::string source(200000, 'x');
    for (size_t i = 0; i < source.size(); i += 7) {
        // Every seventh byte gets a letter by its position: 0 gives 'a', 7 gives 'h' and 28 gives
        // 'c'. Stretches of the file thus differ, so a misplaced piece can be noticed.
        source[i] = static_cast<char>('a' + i % 26);
    }
    writeFile(dir.file("source"), source);
    stream.LoadFromFile(dir.file("source"));
    EXPECT_EQ(content(), source);
    writeFile(dir.file("empty"), "");
    // Loading an empty file over 200000 bytes checks that old content is cut off and not just
    // written over from the start.
    stream.LoadFromFile(dir.file("empty"));
    EXPECT_EQ(content(), "");
}

TEST_P(LoadFromFileTest, AFileThatCannotBeReadLeavesTheContentAsItWas) {
    struct Case {
        // The values are built from the temporary folder's path, so the case must own them; a
        // pointer into such a temporary would dangle.
        std::string name;
        std::string message;
    };
    // A folder opens for reading, and the first read fails.
    std::filesystem::create_directory(dir.file("folder"));
    const Case cases[] = {
        {dir.file("missing"),
         "TProxyStream.LoadFromFile: Open error \"" + dir.file("missing") + "\""},
        {dir.file("folder"),
         "TProxyStream.LoadFromFile: Read error \"" + dir.file("folder") + "\": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { stream.LoadFromFile(c.name); }), "EDatabaseError: " + c.message);
        // The folder gets past the open, so content cleared before the first read would show here.
        EXPECT_EQ(content(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, LoadFromFileTest,
                         ::testing::Values(LoadCase{"file", TProxyStreamType::pstFile},
                                           LoadCase{"inner", TProxyStreamType::pstInnerStream}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             return info.param.what;
                         });
