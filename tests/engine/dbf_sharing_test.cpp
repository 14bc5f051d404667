// Tables shared by several processes: the presence locks that keep
// exclusive and shared openers apart, the record and append locks as other
// processes see them, appends from two processes, edits refused while another
// process holds the record, and what a shared table sees of others' writes.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "engine/table/file_locks.h"
#include "tests/engine/child_process.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

constexpr unsigned kExclusiveWriter = 0x12;
constexpr unsigned kSharedWriter = 0x42;
constexpr unsigned kReader = 0x20;          // read only, deny write
constexpr unsigned kDenyNoneReader = 0x40;  // read only, deny none
constexpr std::int64_t kClipper = 1000000000;

// NAME C(6): seven records "r1".."r7"; header length 65, record length 7.
std::string sevenRecords() {
    TableBytes t;
    t.fields = {{"NAME", 'C', 6}};
    for (int n = 1; n <= 7; ++n) {
        t.records.push_back(record(pad("r" + std::to_string(n), 6)));
    }
    return t.build();
}

void openAs(TDbfTable& table, const std::string& path, unsigned access) {
    configureAsProgram(table, path);
    table.SetAccessMode(access);
    table.SetWaitBusyRes(3);
    table.Open();
}

const char* lockName(short type) {
    return type == F_WRLCK ? "write" : type == F_RDLCK ? "read" : "none";
}

// The lock another process finds on one byte of the file: what fcntl
// F_GETLK reports for a write lock it would take there.
std::string lockSeenFromAnotherProcess(const std::string& path, std::int64_t offset) {
    ChildProcess child([&](ChildChannel&) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = offset;
        probe.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_GETLK, &probe) != 0) {
            return 90;
        }
        return static_cast<int>(probe.l_type);
    });
    const int status = child.finish();
    return status == 90 ? "probe failed" : lockName(static_cast<short>(status));
}

// Whether a process other than this one can open the file with `access`:
// "opens", "open error" (exactly the engine's message) or what else it said.
std::string openFromAnotherProcess(const std::string& path, unsigned access) {
    ChildProcess child([&](ChildChannel&) {
        TDbfNtxTable other("other");
        configureAsProgram(other, path);
        other.SetAccessMode(access);
        const std::string failure = failureOf([&] { other.Open(); });
        if (failure.empty()) {
            return 0;
        }
        return failure == "EDatabaseError: TDbfTable.InternalOpen: Open error \"" + path + "\"" &&
                       !other.Active()
                   ? 1
                   : 2;
    });
    const int status = child.finish();
    return status == 0 ? "opens" : status == 1 ? "open error" : "status " + std::to_string(status);
}

class SharingTest : public ::testing::Test {
  protected:
    void SetUp() override { writeFile(path(), sevenRecords()); }
    std::string path() const { return dir.file("maindb.dbf"); }

    TempFolder dir;
};

}  // namespace

TEST_F(SharingTest, LocksAreSeenFromAnotherProcessAtTheirOffsets) {
    using Look = std::function<void()>;
    struct Seen {
        std::int64_t offset;
        std::string lock;
    };
    struct Case {
        const char* what;
        unsigned access;
        // Does something to the open table and calls look at the moment the
        // locks are to be seen.
        std::function<void(TDbfTable&, const Look&)> act;
        std::vector<Seen> seen;
    };
    const auto justOpen = [](TDbfTable&, const Look& look) { look(); };
    const auto editingSeven = [](TDbfTable& t, const Look& look) {
        t.SetRecNo(7);
        t.Edit();
        look();
        t.Cancel();
    };
    const auto afterPostingSeven = [](TDbfTable& t, const Look& look) {
        t.SetRecNo(7);
        t.Edit();
        t.SetEditText(0, "seven");
        t.Post();
        look();
    };
    const auto appending = [](TDbfTable& t, const Look& look) {
        t.SetBeforeAppendWrite([&](std::uint32_t) { look(); });
        t.Append();
        t.SetEditText(0, "eight");
        t.Post();
    };
    const Case cases[] = {
        {"exclusive writer", kExclusiveWriter, justOpen, {{kPresenceLockOffset, "write"}}},
        {"shared writer", kSharedWriter, justOpen, {{kPresenceLockOffset, "read"}}},
        {"reader", kReader, justOpen, {{kPresenceLockOffset, "read"}}},
        {"reader denying none", kDenyNoneReader, justOpen, {{kPresenceLockOffset, "none"}}},
        {"shared writer editing record 7",
         kSharedWriter,
         editingSeven,
         {{kClipper + 7, "write"},
          {kClipper + 6, "none"},
          {kClipper + 8, "none"},
          {kClipper, "none"},
          {kPresenceLockOffset, "read"}}},
        {"shared writer after posting record 7",
         kSharedWriter,
         afterPostingSeven,
         {{kClipper + 7, "none"}}},
        {"shared writer appending record 8",
         kSharedWriter,
         appending,
         {{kClipper, "write"}, {kClipper + 8, "write"}, {kClipper + 7, "none"}}},
        // The exclusive shortcut: no record or append lock reaches the system.
        {"exclusive writer editing record 7",
         kExclusiveWriter,
         editingSeven,
         {{kClipper + 7, "none"}}},
        {"exclusive writer appending record 8",
         kExclusiveWriter,
         appending,
         {{kClipper, "none"}, {kClipper + 8, "none"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(), sevenRecords());
        TDbfNtxTable table("maindb");
        openAs(table, path(), c.access);
        bool looked = false;
        c.act(table, [&] {
            looked = true;
            for (const Seen& s : c.seen) {
                EXPECT_EQ(lockSeenFromAnotherProcess(path(), s.offset), s.lock)
                    << "at offset " << s.offset;
            }
        });
        EXPECT_TRUE(looked);
        table.Close();
        EXPECT_EQ(lockSeenFromAnotherProcess(path(), kPresenceLockOffset), "none");
    }
}

TEST_F(SharingTest, ExclusiveAndSharedOpenersKeepEachOtherOut) {
    struct Case {
        const char* first;
        unsigned firstAccess;
        unsigned secondAccess;
        const char* second;
    };
    const Case cases[] = {
        {"exclusive writer", kExclusiveWriter, kSharedWriter, "open error"},
        {"shared writer", kSharedWriter, kExclusiveWriter, "open error"},
        {"exclusive writer", kExclusiveWriter, kExclusiveWriter, "open error"},
        {"shared writer", kSharedWriter, kSharedWriter, "opens"},
        {"shared writer", kSharedWriter, kReader, "opens"},
        {"reader", kReader, kSharedWriter, "opens"},
        {"reader", kReader, kExclusiveWriter, "open error"},
        {"exclusive writer", kExclusiveWriter, kReader, "open error"},
        {"exclusive writer", kExclusiveWriter, kDenyNoneReader, "opens"},
        {"shared writer", kSharedWriter, kDenyNoneReader, "opens"},
        {"reader denying none", kDenyNoneReader, kExclusiveWriter, "opens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " open, then access " + std::to_string(c.secondAccess));
        TDbfNtxTable first("maindb");
        openAs(first, path(), c.firstAccess);
        EXPECT_EQ(openFromAnotherProcess(path(), c.secondAccess), c.second);
        first.Close();
        EXPECT_EQ(openFromAnotherProcess(path(), c.secondAccess), "opens");
    }
}

TEST(Sharing, TwoProcessesAppendingGiveEveryRecordTheNumberItGets) {
    TempFolder dir;
    const std::string path = dir.file("maindb.dbf");
    {
        TDbfTable creator("c");
        creator.SetDBFFileName(path);
        creator.DBFFieldDefs().Add("NUM", 'C', 10);
        creator.DBFFieldDefs().Add("WHO", 'C', 1);
        creator.CreateTable();
    }
    constexpr int kEach = 200;
    const auto appender = [&](char who) {
        return [&path, who](ChildChannel& channel) {
            channel.wait();  // both start together
            TDbfNtxTable table("maindb");
            configureAsProgram(table, path);
            table.SetAccessMode(kSharedWriter);
            table.Open();
            // The number goes into the record under the append lock, where no
            // other process can take it.
            table.SetBeforeAppendWrite(
                [&](std::uint32_t n) { table.SetEditText(0, std::to_string(n)); });
            for (int i = 0; i < kEach; ++i) {
                table.Append();
                table.SetEditText(1, std::string(1, who));
                table.Post();
            }
            table.Close();
            return 0;
        };
    };
    ChildProcess a(appender('a'));
    ChildProcess b(appender('b'));
    a.tell('g');
    b.tell('g');
    ASSERT_EQ(a.finish(), 0);
    ASSERT_EQ(b.finish(), 0);

    TDbfNtxTable table("maindb");
    openAs(table, path, kExclusiveWriter);
    EXPECT_EQ(table.RecordCount(), 2u * kEach);
    EXPECT_EQ(getU32(readFile(path), 4), 2u * kEach);
    std::map<std::string, int> byWho;
    for (table.First(); !table.Eof(); table.Next()) {
        ASSERT_EQ(table.GetEditText(0), std::to_string(table.RecNo()));
        ++byWho[table.GetEditText(1)];
    }
    EXPECT_EQ(byWho, (std::map<std::string, int>{{"a", kEach}, {"b", kEach}}));
    EXPECT_EQ(readFile(path).back(), '\x1A');
}

TEST_F(SharingTest, AnEditIsRefusedWhileAnotherProcessHoldsTheRecord) {
    struct Case {
        const char* howTheHolderEnds;
        bool killed;
    };
    const Case cases[] = {{"it cancels", false}, {"it is killed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.howTheHolderEnds);
        writeFile(path(), sevenRecords());
        ChildProcess holder([&](ChildChannel& channel) {
            TDbfNtxTable table("maindb");
            openAs(table, path(), kSharedWriter);
            table.SetRecNo(3);
            table.Edit();
            channel.tell('e');  // editing record 3
            channel.wait();
            table.Cancel();
            channel.tell('c');
            channel.wait();
            return 0;
        });
        ASSERT_EQ(holder.next(), 'e');
        TDbfNtxTable table("maindb");
        openAs(table, path(), kSharedWriter);
        table.SetRecNo(3);
        EXPECT_EQ(failureOf([&] { table.Edit(); }),
                  "EDatabaseError: TDbfTable.InternalEdit: Can not lock DBF record.");
        EXPECT_THROW(table.Edit(), ERecordLocked);
        EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
        // Other records are free.
        table.SetRecNo(4);
        table.Edit();
        table.Cancel();
        table.SetRecNo(3);
        if (c.killed) {
            holder.kill();
        } else {
            holder.tell('c');
            ASSERT_EQ(holder.next(), 'c');
        }
        table.Edit();
        table.SetEditText(0, "three");
        table.Post();
        EXPECT_EQ(table.GetEditText(0), "three");
        holder.finish();
    }
}

TEST_F(SharingTest, EditAndDeleteWorkOnTheRecordAsTheFileHoldsIt) {
    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    table.SetRecNo(2);
    const auto changeElsewhere = [&](std::uint32_t recno, const std::string& name) {
        ChildProcess other([&](ChildChannel&) {
            TDbfNtxTable t("other");
            openAs(t, path(), kSharedWriter);
            t.SetRecNo(recno);
            t.Edit();
            t.SetEditText(0, name);
            t.Post();
            return 0;
        });
        ASSERT_EQ(other.finish(), 0);
    };
    changeElsewhere(2, "two");
    EXPECT_EQ(table.GetEditText(0), "r2");  // the cursor's copy, until...
    table.Edit();                           // ...the edit reads it afresh
    EXPECT_EQ(table.GetEditText(0), "two");
    table.Cancel();

    table.SetRecNo(3);
    changeElsewhere(3, "three");
    table.Delete();  // deletes what the file holds, keeping the other's change
    std::string expected = sevenRecords();
    expected.replace(65 + 7, 7, " two   ");
    expected.replace(65 + 14, 7, "*three ");
    EXPECT_EQ(readFile(path()), expected);
    EXPECT_EQ(table.GetEditText(0), "r4");
}

TEST_F(SharingTest, AnEditOfARecordDeletedElsewhereIsRefused) {
    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    table.SetRecNo(5);
    ChildProcess other([&](ChildChannel&) {
        TDbfNtxTable t("other");
        openAs(t, path(), kSharedWriter);
        t.SetRecNo(5);
        t.Delete();
        return 0;
    });
    ASSERT_EQ(other.finish(), 0);
    EXPECT_EQ(failureOf([&] { table.Edit(); }), "EDatabaseError: maindb: Record not found");
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecNo(), 6);
    EXPECT_EQ(lockSeenFromAnotherProcess(path(), kClipper + 5), "none");
}

TEST_F(SharingTest, RefreshAndTheChangeNoticeSeeAnotherProcesssWrites) {
    struct Case {
        const char* what;
        bool notice;  // NoticeOutsideChanges, else Refresh
        std::function<void(TDbfTable&)> change;
        std::string current;  // the current record's text afterwards
        std::uint32_t count;
    };
    const auto appendEight = [](TDbfTable& t) {
        t.Append();
        t.SetEditText(0, "r8");
        t.Post();
    };
    const auto editTwo = [](TDbfTable& t) {
        t.SetRecNo(2);
        t.Edit();
        t.SetEditText(0, "two");
        t.Post();
    };
    const Case cases[] = {
        {"Refresh after an append", false, appendEight, "r2", 8},
        {"Refresh after an edit", false, editTwo, "two", 7},
        {"notice of an append", true, appendEight, "r2", 8},
        {"notice of an edit", true, editTwo, "two", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path(), sevenRecords());
        TDbfNtxTable table("maindb");
        openAs(table, path(), kSharedWriter);
        table.SetRecNo(2);
        EXPECT_FALSE(table.NoticeOutsideChanges());
        const std::uint64_t generation = table.VisibleSetGeneration();
        ChildProcess other([&](ChildChannel&) {
            TDbfNtxTable t("other");
            openAs(t, path(), kSharedWriter);
            c.change(t);
            return 0;
        });
        ASSERT_EQ(other.finish(), 0);
        if (c.notice) {
            EXPECT_TRUE(table.NoticeOutsideChanges());
            EXPECT_FALSE(table.NoticeOutsideChanges());  // nothing new since
        } else {
            table.Refresh();
            EXPECT_FALSE(table.NoticeOutsideChanges());  // Refresh saw it already
        }
        EXPECT_NE(table.VisibleSetGeneration(), generation);
        EXPECT_EQ(table.RecNo(), 2);
        EXPECT_EQ(table.GetEditText(0), c.current);
        EXPECT_EQ(table.RecordCount(), c.count);
        std::vector<std::string> walked;
        for (table.First(); !table.Eof(); table.Next()) {
            walked.push_back(table.GetEditText(0));
        }
        EXPECT_EQ(walked.size(), c.count);
        EXPECT_EQ(walked.back(), c.count == 8 ? "r8" : "r7");
    }
}

TEST_F(SharingTest, TheRecordCacheServesNoRecordOlderThanTheLastNotice) {
    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    table.First();  // the walk's read-ahead now holds all seven records
    ChildProcess other([&](ChildChannel&) {
        TDbfNtxTable t("other");
        openAs(t, path(), kSharedWriter);
        t.SetRecNo(6);
        t.Edit();
        t.SetEditText(0, "six");
        t.Post();
        return 0;
    });
    ASSERT_EQ(other.finish(), 0);
    ASSERT_TRUE(table.NoticeOutsideChanges());
    EXPECT_EQ(table.RecNo(), 1);
    std::vector<std::string> walked;
    for (; !table.Eof(); table.Next()) {
        walked.push_back(table.GetEditText(0));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "six", "r7"}));
}

TEST_F(SharingTest, TheChangeNoticeLeavesEditsAndExclusiveTablesAlone) {
    TDbfNtxTable exclusive("maindb");
    openAs(exclusive, path(), kExclusiveWriter);
    exclusive.SetRecNo(2);
    exclusive.Edit();
    exclusive.SetEditText(0, "two");
    exclusive.Post();
    EXPECT_FALSE(exclusive.NoticeOutsideChanges());
    exclusive.Close();

    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    table.SetRecNo(3);
    table.Edit();
    table.SetEditText(0, "typed");
    ChildProcess other([&](ChildChannel&) {
        TDbfNtxTable t("other");
        openAs(t, path(), kSharedWriter);
        t.Append();
        t.SetEditText(0, "r8");
        t.Post();
        return 0;
    });
    ASSERT_EQ(other.finish(), 0);
    // What is typed stays; the change is noticed once the edit is over.
    EXPECT_FALSE(table.NoticeOutsideChanges());
    EXPECT_EQ(table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(table.GetEditText(0), "typed");
    table.Post();
    EXPECT_TRUE(table.NoticeOutsideChanges());
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.GetEditText(0), "typed");
    EXPECT_EQ(table.RecordCount(), 8u);
}

TEST_F(SharingTest, AnAppendWritesAtTheTrueEndWithTheHeaderReadAfresh) {
    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    ChildProcess other([&](ChildChannel&) {
        TDbfNtxTable t("other");
        openAs(t, path(), kSharedWriter);
        for (int n = 8; n <= 10; ++n) {
            t.Append();
            t.SetEditText(0, "r" + std::to_string(n));
            t.Post();
        }
        return 0;
    });
    ASSERT_EQ(other.finish(), 0);
    // Another dBASE program that dates its writes: 2024-05-06.
    std::string dated = readFile(path());
    dated.replace(1, 3, std::string{124, 5, 6});
    writeFile(path(), dated);
    std::uint32_t given = 0;
    table.SetBeforeAppendWrite([&](std::uint32_t n) { given = n; });
    table.Append();
    table.SetEditText(0, "r11");
    table.Post();
    EXPECT_EQ(given, 11u);
    // The cursor stands on the new record, not on the first of the others'.
    EXPECT_EQ(table.RecNo(), 11);
    EXPECT_EQ(table.GetEditText(0), "r11");
    const std::string bytes = readFile(path());
    EXPECT_EQ(getU32(bytes, 4), 11u);
    EXPECT_EQ(bytes.size(), 65u + 11 * 7 + 1);
    EXPECT_EQ(bytes.substr(65 + 10 * 7), " r11   \x1A");
    // The header is the file's own, only the count new.
    std::string header = dated.substr(0, 32);
    putU32(header, 4, 11);
    EXPECT_EQ(bytes.substr(0, 32), header);
}

TEST_F(SharingTest, AFailingBeforeAppendWriteLeavesTheRecordPendingAndNothingLocked) {
    TDbfNtxTable table("maindb");
    openAs(table, path(), kSharedWriter);
    table.SetBeforeAppendWrite([](std::uint32_t) { throw Exception("no identifier"); });
    table.Append();
    table.SetEditText(0, "r8");
    EXPECT_EQ(failureOf([&] { table.Post(); }), "Exception: no identifier");
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    EXPECT_EQ(lockSeenFromAnotherProcess(path(), kClipper), "none");
    EXPECT_EQ(lockSeenFromAnotherProcess(path(), kClipper + 8), "none");
    EXPECT_EQ(readFile(path()), sevenRecords());
}
