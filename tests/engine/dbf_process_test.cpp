#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

// NAME C(6): seven records "r1".."r7"; header length 65, record length 7.
// The header counts headerCount records (-1: the seven).
std::string sevenRecords(int headerCount = -1) {
    TableBytes t;
    t.fields = {{"NAME", 'C', 6}};
    for (int n = 1; n <= 7; ++n)
        t.records.push_back(record(pad("r" + std::to_string(n), 6)));
    t.headerCount = headerCount;
    return t.build();
}

// Runs body in a child process and returns its exit status (-1 on a signal).
int runInChild(const std::function<int()>& body) {
    // The child leaves through _exit, so it runs neither the parent's destructors nor the rest of
    // the test program. An exception becomes code 98, which keeps it apart from the small numbers
    // that body returns.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another process that holds a one-byte fcntl lock at an offset of a file
// until it is destroyed.
class ForeignLock {
  public:
    // Two pipes keep the processes in step. The child reports on the first whether it got the
    // lock, and the parent waits for that byte, so the lock is in place when the constructor
    // returns. The child then blocks reading the second until the parent closes its end. It must
    // close its own copy of that write end first, or the read would never see the end of the pipe.
    ForeignLock(const std::string& path, std::int64_t offset) {
        int ready[2];
        int release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = offset;
            lock.l_len = 1;
            // F_SETLK does not wait, so a byte that is already locked is reported as 'n' at once
            // and fails the test instead of hanging it.
            const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd_ = release[1];
        char ok = 'n';
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y');
        ::close(ready[0]);
    }
    // Closing the pipe wakes the child, which exits and so drops its lock. Waiting for it ensures
    // that the byte is free once the destructor is done, which lets a test retry directly after
    // the scope ends.
    ~ForeignLock() {
        ::close(releaseFd_);
        ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
};

struct Event {
    ProxyStreamEvent::Kind kind;
    std::int64_t offset;
    // Needed to compare whole event lists with EXPECT_EQ.
    bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
    // Indexed by the enum value, so the order of these names must match the order of Kind.
    const char* kinds[] = {"write", "lock", "unlock"};
    return os << kinds[e.kind] << "@" << e.offset;
}

class SharedAccessTest : public ::testing::Test {
  protected:
    void open(LockProtocolType protocol = LockProtocolType::lpClipperLock) {
        writeFile(path(), sevenRecords());
        // The shared mode is set after configureAsProgram, which by itself gives a table that a
        // second process cannot open, as the ExclusiveAccess test shows. Lock attempts are limited
        // to three to give the tests an exact count.
        configureAsProgram(table, path());
        table.SetAccessMode(0x42);
        table.SetLockProtocol(protocol);
        table.SetWaitBusyRes(3);
        table.Open();
        // Attached after Open, so what happens during opening is not in the list. The callback
        // writes to events, which is declared before the table and therefore outlives it.
        table.ProxyStream().OnTrace = [this](const ProxyStreamEvent& e) {
            events.push_back({e.kind, e.offset});
        };
    }
    std::string path() const { return dir.file("maindb.dbf"); }

    TempFolder dir;
    std::vector<Event> events;
    TDbfNtxTable table{"maindb"};
};

using Events = std::vector<Event>;
constexpr auto W = ProxyStreamEvent::write;
constexpr auto L = ProxyStreamEvent::lock;
constexpr auto U = ProxyStreamEvent::unlock;

}  // namespace

// 18 is 16 + 2, exclusive plus read and write; 0x42 is 0x40 + 2, shared plus read and write.
// Setting a number replaces the earlier flags, so ShareExclusive goes off with the second call.
// OpenRead stays true beside OpenReadWrite, and so does not mean read-only.
TEST(AccessMode, NumbersAndBooleansConvertBothWays) {
    TAccessMode mode;
    EXPECT_EQ(mode.GetAccessMode(), 16u);
    mode.SetAccessMode(18);
    EXPECT_TRUE(mode.OpenRead);
    EXPECT_TRUE(mode.OpenReadWrite);
    EXPECT_TRUE(mode.ShareExclusive);
    EXPECT_FALSE(mode.OpenWrite);
    EXPECT_EQ(mode.GetAccessMode(), 18u);
    mode.SetAccessMode(0x42);
    EXPECT_FALSE(mode.ShareExclusive);
    EXPECT_TRUE(mode.ShareDenyNone);
    EXPECT_EQ(mode.GetAccessMode(), 0x42u);
    EXPECT_EQ(TDbfTable("t").LockProtocol(), LockProtocolType::lpNone);
    EXPECT_EQ(TDbfNtxTable("t").LockProtocol(), LockProtocolType::lpClipperLock);
    EXPECT_EQ(TDbfNtxTable("t").LobLockProtocol(), LockProtocolType::lpClipperLock);
}

// Programs that share a file exclude one another only if they lock the same bytes, so the exact
// offsets matter. Clipper locks 1000000000 plus the record number; the DB4 and Fox protocols count
// down from a high base, and their append bytes differ by more than the base.
TEST_F(SharedAccessTest, EachProtocolLocksItsOwnOffsets) {
    struct Case {
        LockProtocolType protocol;
        std::int64_t record7;
        std::int64_t record8;
        std::int64_t append;
    };
    const Case cases[] = {
        {LockProtocolType::lpClipperLock, 1000000007, 1000000008, 1000000000},
        {LockProtocolType::lpDB4Lock, 0xEFFFFFFEll - 7, 0xEFFFFFFEll - 8, 0xEFFFFFFFll},
        {LockProtocolType::lpFoxLock, 0x7FFFFFFEll - 7, 0x7FFFFFFEll - 8, 0x7FFFFFFEll},
        {LockProtocolType::lpClipperForFoxLob, 7, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.protocol));
        // On the first pass nothing is open yet, so Close must accept a closed table. The events
        // are cleared after it, and open() rewrites the file with seven records for each protocol.
        table.Close();
        events.clear();
        open(c.protocol);
        table.SetRecNo(7);
        table.Edit();
        table.SetEditText(0, "seven");
        table.Post();
        table.Append();
        table.SetEditText(0, "eight");
        table.Post();
        table.Delete();
        // Record n starts at 65 + (n - 1) * 7, so record 7 is written at 107 and record 8 at 114.
        // An append takes the append lock first, then the record lock, writes the record before
        // the header at 0, and releases in reverse order. Deleting rewrites the record's start
        // under its own lock.
        EXPECT_EQ(events, (Events{{L, c.record7},
                                  {W, 65 + 6 * 7},
                                  {U, c.record7},
                                  {L, c.append},
                                  {L, c.record8},
                                  {W, 65 + 7 * 7},
                                  {W, 0},
                                  {U, c.record8},
                                  {U, c.append},
                                  {L, c.record8},
                                  {W, 65 + 7 * 7},
                                  {U, c.record8}}));
    }
    table.Close();
    events.clear();
    // Without a protocol the write goes out with no lock around it. The table stands on record 1
    // after opening, hence offset 65.
    open(LockProtocolType::lpNone);
    table.Edit();
    table.SetEditText(0, "one");
    table.Post();
    EXPECT_EQ(events, (Events{{W, 65}}));
}

TEST_F(SharedAccessTest, ARecordLockHeldElsewhereRefusesEditAndDeleteAfterWaitBusyResAttempts) {
    open();
    ForeignLock other(path(), 1000000007);
    table.SetRecNo(7);
    EXPECT_EQ(failureOf([&] { table.Edit(); }),
              "EDatabaseError: TDbfTable.InternalEdit: Can not lock DBF record.");
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecNo(), 7);
    EXPECT_EQ(events, (Events{{L, 1000000007}, {L, 1000000007}, {L, 1000000007}}));
    events.clear();
    EXPECT_EQ(failureOf([&] { table.Delete(); }),
              "EDatabaseError: TDbfTable.InternalPost: Can not lock DBF record.");
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(readFile(path()), sevenRecords());
}

// A new record must outlive two different refusals, first of the append lock and then of its
// record lock. The file must be unchanged until the final Post, which stores the same pending text
// as record 8.
TEST_F(SharedAccessTest, AnAppendLockHeldElsewhereKeepsTheNewRecordPending) {
    open();
    {
        ForeignLock other(path(), 1000000000);
        table.Append();
        table.SetEditText(0, "eight");
        EXPECT_EQ(failureOf([&] { table.Post(); }),
                  "EDatabaseError: TDbfTable.InternalAddRecord: Can not lock DBF header.");
        EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    }
    events.clear();
    {
        ForeignLock other(path(), 1000000008);
        EXPECT_EQ(failureOf([&] { table.Post(); }),
                  "EDatabaseError: TDbfTable.InternalAddRecord: Can not lock DBF record.");
        EXPECT_EQ(table.State(), TDataSetState::dsInsert);
        // The append lock was released before the failure left.
        EXPECT_EQ(events, (Events{{L, 1000000000},
                                  {L, 1000000008},
                                  {L, 1000000008},
                                  {L, 1000000008},
                                  {U, 1000000000}}));
    }
    EXPECT_EQ(readFile(path()), sevenRecords());
    table.Post();
    EXPECT_EQ(table.RecNo(), 8);
    EXPECT_EQ(table.RecordCount(), 8u);
}

TEST(SharedAccess, AnOpenForWritingMendsTheHeaderUnderTheAppendLock) {
    struct Case {
        const char* what;
        bool heldElsewhere;
        Events events;
        unsigned headerCount;
    };
    const Case cases[] = {
        {"free", false, {{L, 1000000000}, {W, 0}, {U, 1000000000}}, 7},
        // Another writer between its record and its header: its own header
        // write is still to come.
        {"held by another writer", true, {{L, 1000000000}, {L, 1000000000}, {L, 1000000000}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.file("maindb.dbf");
        writeFile(path, sevenRecords(6));
        std::optional<ForeignLock> other;
        if (c.heldElsewhere) {
            other.emplace(path, 1000000000);
        }
        TDbfNtxTable table("maindb");
        configureAsProgram(table, path);
        table.SetAccessMode(0x42);
        table.SetWaitBusyRes(3);
        Events events;
        table.ProxyStream().OnTrace = [&](const ProxyStreamEvent& e) {
            events.push_back({e.kind, e.offset});
        };
        table.Open();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(getU32(readFile(path), 4), c.headerCount);
        EXPECT_EQ(table.RecordCount(), 7u);
        table.Close();
    }
}

TEST(ExclusiveAccess, ASecondProcessCannotOpenATableThatIsHeld) {
    TempFolder dir;
    const std::string path = dir.file("maindb.dbf");
    writeFile(path, sevenRecords());
    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.Open();
    // The child returns 0 if it could open the table, 1 if it was refused with the exact message
    // and stayed inactive, and 2 for any other failure, so a wrong error text is not mistaken for
    // a proper refusal.
    auto tryOpen = [&] {
        return runInChild([&] {
            TDbfNtxTable other("maindb");
            configureAsProgram(other, path);
            const std::string failure = failureOf([&] { other.Open(); });
            if (failure.empty()) {
                return 0;
            }
            const bool exact =
                failure == "EDatabaseError: TDbfTable.InternalOpen: Open error \"" + path + "\"";
            return exact && !other.Active() ? 1 : 2;
        });
    };
    EXPECT_EQ(tryOpen(), 1);
    table.Close();
    EXPECT_EQ(tryOpen(), 0);
}

// The child reports a number only after Post has returned, so each number the parent reads stands
// for a record that must be in the file after SIGKILL, when no cleanup code can run.
TEST(CrashSafety, AProcessKilledWhileAppendingLeavesEveryPostedRecord) {
    TempFolder dir;
    const std::string path = dir.file("maindb.dbf");
    {
        TDbfTable creator("c");
        creator.SetDBFFileName(path);
        creator.DBFFieldDefs().Add("SERIAL", 'C', 10);
        creator.DBFFieldDefs().Add("FILLER", 'C', 200);
        creator.CreateTable();
    }
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(reports[0]);
        TDbfNtxTable table("maindb");
        configureAsProgram(table, path);
        table.Open();
        for (std::uint32_t i = 1;; ++i) {
            table.Append();
            table.SetEditText(0, std::to_string(i));
            table.SetEditText(1, std::string(200, 'x'));
            table.Post();
            if (::write(reports[1], &i, sizeof i) != sizeof i)
                ::_exit(3);
        }
    }
    ::close(reports[1]);
    std::uint32_t posted = 0;
    std::uint32_t value = 0;
    // If the child ends early, the read returns 0 and the loop stops; the assertion on 300 below
    // then fails instead of the test hanging.
    while (posted < 300 && ::read(reports[0], &value, sizeof value) == sizeof value) {
        posted = value;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Reports sent between the last read and the kill are still in the pipe. They are drained so
    // that posted is the highest number reported. This ends because the parent has closed its own
    // write end and the child is dead.
    while (::read(reports[0], &value, sizeof value) == sizeof value) {
        posted = value;
    }
    ::close(reports[0]);
    ASSERT_GE(posted, 300u);

    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.Open();
    // There may be more records than reports, as the child can die after a Post and before its
    // write. The walk therefore checks serials 1 to posted and ignores the rest; with 300
    // reported, expected ends at 301.
    ASSERT_GE(table.RecordCount(), posted);
    std::uint32_t expected = 1;
    for (table.First(); !table.Eof() && expected <= posted; table.Next(), ++expected) {
        ASSERT_EQ(table.GetEditText(0), std::to_string(expected));
    }
    EXPECT_EQ(expected, posted + 1);
    // The table takes further records after the crash.
    table.Append();
    table.SetEditText(0, "after");
    table.Post();
    EXPECT_EQ(table.GetEditText(0), "after");
}

TEST(CrashSafety, AnAppendKilledBeforeItsHeaderWriteIsCountedInByTheNextOpenForWriting) {
    TempFolder dir;
    const std::string path = dir.file("maindb.dbf");
    writeFile(path, sevenRecords());
    const int status = runInChild([&] {
        TDbfNtxTable table("maindb");
        configureAsProgram(table, path);
        table.Open();
        table.Append();
        table.SetEditText(0, "r8");
        // The process dies as the header write begins, its record written.
        table.ProxyStream().WriteFault = [](std::int64_t offset, std::int64_t) {
            if (offset == 0) {
                ::_exit(7);
            }
            return 0;
        };
        table.Post();
        return 0;
    });
    ASSERT_EQ(status, 7);
    std::string killed = sevenRecords();
    killed.back() = ' ';  // the new record went over the end-of-file marker
    killed += pad("r8", 6);
    ASSERT_EQ(readFile(path), killed);  // eight records, the header counting seven

    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.Open();
    EXPECT_EQ(getU32(readFile(path), 4), 8u);
    EXPECT_EQ(table.RecordCount(), 8u);
    table.Last();
    EXPECT_EQ(table.GetEditText(0), "r8");
    table.Close();
}
