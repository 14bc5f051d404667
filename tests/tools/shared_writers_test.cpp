// Several processes writing one table with quorvel-dbf --shared at once:
// appenders and setters run the tool's commands (runTool, one command line
// per call, each opening and closing the table as the tool does), and
// afterwards the table must hold every appended record once, whole, with the
// number it was reported under, the setters' last values, and read the same
// through dbfread. One appender may be killed at a random moment: what it
// reported stays, and its locks die with it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/table/dbf_table.h"
#include "tests/engine/child_process.h"
#include "tests/engine/dbf_test_support.h"
#include "tools/tool_run.h"

namespace quorvel::tools {
namespace {

namespace et = engine::test;

// ID C(12), IDCHK C(12), ONE C(8), ONECHK C(8), TWO C(8), TWOCHK C(8): each
// value written twice in one record, so a record put together from two
// writes (torn, or a stale copy written over a newer one) shows.
constexpr unsigned kHeaderLength = 32 + 32 * 6 + 2;
constexpr unsigned kRecordLength = 1 + 12 + 12 + 8 + 8 + 8 + 8;

// One line of a child's report: a record number and the count of the
// command that gave it.
struct Report {
    std::uint32_t recno;
    std::uint32_t serial;
};

struct Scenario {
    int appenders = 4;
    int appendsEach = 500;
    int setters = 2;
    int setsEach = 150;
    // Whether one more appender appends until it is killed, and when.
    bool victim = false;
    int killAfterMilliseconds = 0;
};

// One run of a scenario on a table of its own.
class SharedWritersRun {
  public:
    std::string path() const { return dir.file("shared.dbf"); }

    void createTable() {
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runTool({"create", path(), "--field", "ID:C:12", "--field", "IDCHK:C:12",
                           "--field", "ONE:C:8", "--field", "ONECHK:C:8", "--field", "TWO:C:8",
                           "--field", "TWOCHK:C:8"},
                          out, err),
                  kExitSuccess)
            << err.str();
    }

    static bool run(const std::vector<std::string>& arguments, std::string& output) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runTool(arguments, out, err);
        output = out.str();
        if (status != kExitSuccess) {
            std::fprintf(stderr, "%s", err.str().c_str());
        }
        return status == kExitSuccess;
    }

    static void send(et::ChildChannel& channel, const Report& report) {
        channel.send(&report, sizeof report);
    }

    // Appends `count` records (or until killed, for count 0) with ID
    // "a<who>-<serial>", reporting the number each append printed.
    std::function<int(et::ChildChannel&)> appender(int who, int count) const {
        const std::string table = path();
        return [table, who, count](et::ChildChannel& channel) {
            channel.wait();
            for (std::uint32_t serial = 0; count == 0 || serial < std::uint32_t(count); ++serial) {
                const std::string id = "a" + std::to_string(who) + "-" + std::to_string(serial);
                std::string printed;
                if (!run({"--shared", "append", table, "ID=" + id, "IDCHK=" + id}, printed)) {
                    return 1;
                }
                send(channel, {static_cast<std::uint32_t>(std::stoul(printed)), serial});
            }
            return 0;
        };
    }

    // Sets field ONE (setter 1) or TWO (setter 2) of random records to
    // "<who>-<serial>", reporting each record set.
    std::function<int(et::ChildChannel&)> setter(int who, int count) const {
        const std::string table = path();
        return [table, who, count](et::ChildChannel& channel) {
            channel.wait();
            std::mt19937 random(static_cast<unsigned>(who) * 7919u + ::getpid());
            const std::string field = who == 1 ? "ONE" : "TWO";
            for (std::uint32_t serial = 0; serial < std::uint32_t(count);) {
                struct stat st {};
                const std::uint32_t records =
                    ::stat(table.c_str(), &st) == 0 && st.st_size > kHeaderLength
                        ? static_cast<std::uint32_t>((st.st_size - kHeaderLength) / kRecordLength)
                        : 0;
                if (records == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                const std::uint32_t recno = 1 + random() % records;
                const std::string value = std::to_string(who) + "-" + std::to_string(serial);
                std::string printed;
                if (!run({"--shared", "set", table, std::to_string(recno), field + "=" + value,
                          field + "CHK=" + value},
                         printed)) {
                    return 1;
                }
                send(channel, {recno, serial});
                ++serial;
            }
            return 0;
        };
    }

    static std::vector<Report> reportsIn(const std::string& bytes) {
        std::vector<Report> reports(bytes.size() / sizeof(Report));
        if (!reports.empty()) {
            std::memcpy(reports.data(), bytes.data(), reports.size() * sizeof(Report));
        }
        return reports;
    }

  public:
    // Runs the scenario and checks the table afterwards.
    void runAndCheck(const Scenario& s) {
        createTable();
        std::vector<std::unique_ptr<et::ChildProcess>> appenders;
        std::vector<std::unique_ptr<et::ChildProcess>> setters;
        for (int who = 0; who < s.appenders; ++who) {
            appenders.push_back(std::make_unique<et::ChildProcess>(appender(who, s.appendsEach)));
        }
        std::unique_ptr<et::ChildProcess> victim;
        if (s.victim) {
            victim = std::make_unique<et::ChildProcess>(appender(9, 0));
        }
        for (int who = 1; who <= s.setters; ++who) {
            setters.push_back(std::make_unique<et::ChildProcess>(setter(who, s.setsEach)));
        }
        for (auto* group : {&appenders, &setters}) {
            for (auto& child : *group) {
                child->tell('g');
            }
        }
        std::string victimReports;
        if (victim) {
            victim->tell('g');
            std::this_thread::sleep_for(std::chrono::milliseconds(s.killAfterMilliseconds));
            victim->kill();
            victimReports = victim->drain();
        }
        // Who appended what, by record number.
        std::map<std::uint32_t, std::string> appended;
        for (int who = 0; who < s.appenders; ++who) {
            const std::vector<Report> reports = reportsIn(appenders[who]->drain());
            ASSERT_EQ(appenders[who]->finish(), 0) << "appender " << who;
            ASSERT_EQ(reports.size(), std::size_t(s.appendsEach));
            for (const Report& r : reports) {
                const std::string id = "a" + std::to_string(who) + "-" + std::to_string(r.serial);
                ASSERT_TRUE(appended.emplace(r.recno, id).second)
                    << "record " << r.recno << " reported twice";
            }
        }
        for (const Report& r : reportsIn(victimReports)) {
            const std::string id = "a9-" + std::to_string(r.serial);
            ASSERT_TRUE(appended.emplace(r.recno, id).second)
                << "record " << r.recno << " reported twice";
        }
        // The last value each setter reported for each record.
        std::vector<std::map<std::uint32_t, std::string>> lastSet(s.setters);
        for (int who = 1; who <= s.setters; ++who) {
            const std::vector<Report> reports = reportsIn(setters[who - 1]->drain());
            ASSERT_EQ(setters[who - 1]->finish(), 0) << "setter " << who;
            ASSERT_EQ(reports.size(), std::size_t(s.setsEach));
            for (const Report& r : reports) {
                lastSet[who - 1][r.recno] = std::to_string(who) + "-" + std::to_string(r.serial);
            }
        }
        checkTable(s, appended, lastSet);
    }

  private:
    void checkTable(const Scenario& s, const std::map<std::uint32_t, std::string>& appended,
                    const std::vector<std::map<std::uint32_t, std::string>>& lastSet) {
        // The table opens (for writing, which mends a header an append killed
        // before its header write left behind) and holds whole records only.
        engine::TDbfNtxTable table("shared");
        et::configureAsProgram(table, path());
        table.Open();
        const std::uint32_t count = table.RecordCount();
        const std::uint32_t others = static_cast<std::uint32_t>(s.appenders * s.appendsEach);
        if (s.victim) {
            ASSERT_GE(count, appended.size());  // one more when killed before it reported
            ASSERT_LE(count, appended.size() + 1);
        } else {
            ASSERT_EQ(count, others);
        }
        std::set<std::string> ids;
        std::string engineDump;
        std::uint32_t fromOthers = 0;
        for (std::uint32_t recno = 1; recno <= count; ++recno) {
            std::string bytes;
            ASSERT_TRUE(table.ReadRecordBytes(recno, bytes));
            ASSERT_EQ(bytes[0], ' ') << "record " << recno;
            const auto text = [&](int field) { return table.FieldTextOf(bytes, field); };
            const std::string id = text(0);
            ASSERT_EQ(id, text(1)) << "record " << recno << " is torn";
            ASSERT_EQ(text(2), text(3)) << "record " << recno << " is torn";
            ASSERT_EQ(text(4), text(5)) << "record " << recno << " is torn";
            ASSERT_TRUE(ids.insert(id).second) << id << " appended twice";
            const auto reported = appended.find(recno);
            if (reported != appended.end()) {
                ASSERT_EQ(id, reported->second) << "record " << recno;
            } else {
                ASSERT_EQ(id.rfind("a9-", 0), 0u) << "record " << recno << " was never reported";
            }
            fromOthers += id.rfind("a9-", 0) == 0 ? 0 : 1;
            for (int who = 1; who <= s.setters; ++who) {
                const auto& sets = lastSet[who - 1];
                const auto set = sets.find(recno);
                EXPECT_EQ(text(2 * who), set == sets.end() ? "" : set->second)
                    << "record " << recno << ", setter " << who;
            }
            engineDump += id + "|" + text(2) + "|" + text(4) + "\n";
        }
        EXPECT_EQ(fromOthers, others);
        table.Close();
        EXPECT_EQ(et::getU32(et::readFile(path()), 4), count);
        EXPECT_EQ(dbfreadDump(), engineDump);
    }

    // Every record as dbfread reads it: ID|ONE|TWO per line.
    std::string dbfreadDump() {
        et::writeFile(dir.file("dump.py"),
                      "import dbfread, sys\n"
                      "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
                      "    print(r['ID'] + '|' + r['ONE'] + '|' + r['TWO'])\n");
        const std::string command = "/usr/bin/python3 " + dir.file("dump.py") + " " + path();
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, got);
            }
            ::pclose(pipe);
        }
        return output;
    }

    et::TempFolder dir;
};

bool dbfreadInstalled() {
    return std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0;
}

}  // namespace

TEST(SharedWriters, FourAppendersAndTwoSettersAtOnceLoseNothing) {
    if (!dbfreadInstalled()) {
        GTEST_SKIP() << "python3-dbfread is not installed";
    }
    SharedWritersRun().runAndCheck(Scenario{});
}

TEST(SharedWritersKilled, AnAppenderKilledAtRandomMomentsLosesNoReportedAppend) {
    if (!dbfreadInstalled()) {
        GTEST_SKIP() << "python3-dbfread is not installed";
    }
    std::mt19937 random(20240506);
    for (int round = 0; round < 20; ++round) {
        Scenario s;
        s.appenders = 3;
        s.appendsEach = 40;
        s.setsEach = 15;
        s.victim = true;
        s.killAfterMilliseconds = static_cast<int>(random() % 40);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(s.killAfterMilliseconds) + " ms");
        SharedWritersRun().runAndCheck(s);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

}  // namespace quorvel::tools
