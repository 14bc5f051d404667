// Commands that only read, and writes the tool refuses, leave the table file
// byte for byte as it was, whatever its tail looks like.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "engine/table/file_locks.h"
#include "tests/engine/dbf_test_support.h"
#include "tools/tool_run.h"

namespace quorvel::tools {
namespace {

namespace et = engine::test;

// NAME C(6) + DAY D(8): record length 15, header length 97.
et::TableBytes twoRecords() {
    et::TableBytes t;
    t.fields = {{"NAME", 'C', 6}, {"DAY", 'D', 8}};
    t.records = {et::record("alpha 20090101"), et::record("beta  20100202")};
    return t;
}

struct Tail {
    const char* name;
    bool endMarker;
    std::string trailing;
};

// A torn last record: 9 of its 15 bytes, as a full disk or another program
// cut short would leave it; and a whole file without its end-of-file marker.
const Tail kTails[] = {
    {"torn_tail", false, " gamma 20"},
    {"torn_tail_after_marker", true, " gamma 20"},
    {"no_marker", false, ""},
    {"marker", true, ""},
};

struct Command {
    const char* name;
    std::vector<std::string> arguments;  // "T": the table's path, "OUT": an output file
    int exitStatus;
};

const Command kCommands[] = {
    {"info", {"info", "T"}, kExitSuccess},
    {"list", {"list", "T"}, kExitSuccess},
    {"list_all", {"list", "T", "--all"}, kExitSuccess},
    {"list_filtered", {"list", "T", "--filter", "NAME='beta'"}, kExitSuccess},
    {"count", {"count", "T"}, kExitSuccess},
    {"count_bad_filter", {"count", "T", "--filter", "NAME="}, kExitFailure},
    {"export", {"export", "T", "--format", "csv", "--output", "OUT"}, kExitSuccess},
    {"set_impossible_date", {"set", "T", "1", "DAY=2024-02-30"}, kExitFailure},
    {"set_missing_record", {"set", "T", "3", "NAME=x"}, kExitFailure},
    {"set_unknown_field", {"set", "T", "1", "NOSUCH=x"}, kExitFailure},
    {"append_unknown_field", {"append", "T", "NOSUCH=x"}, kExitFailure},
    {"append_impossible_date", {"append", "T", "DAY=2024-13-01"}, kExitFailure},
    {"delete_missing_record", {"delete", "T", "3"}, kExitFailure},
};

class UnchangedFileTest : public ::testing::TestWithParam<std::tuple<Tail, Command>> {
  protected:
    et::TempFolder dir;
};

std::string paramName(const ::testing::TestParamInfo<std::tuple<Tail, Command>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

}  // namespace

TEST_P(UnchangedFileTest, TheFileKeepsEveryByte) {
    const auto& [tail, command] = GetParam();
    et::TableBytes table = twoRecords();
    table.endMarker = tail.endMarker;
    const std::string path = dir.file("t.dbf");
    const std::string before = table.build() + tail.trailing;
    et::writeFile(path, before);

    std::vector<std::string> arguments;
    for (const std::string& a : command.arguments) {
        arguments.push_back(a == "T" ? path : a == "OUT" ? dir.file("out.csv") : a);
    }
    // Twice: a first run that changed the file would show in the second.
    for (int run = 0; run < 2; ++run) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runTool(arguments, out, err), command.exitStatus) << err.str();
        EXPECT_EQ(et::readFile(path), before) << "run " << run;
        const std::string printed = out.str();
        if (command.name == std::string("count")) {
            EXPECT_EQ(printed, "2\n");  // the torn record is no record
        }
        if (command.name == std::string("list_all")) {
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tails, UnchangedFileTest,
                         ::testing::Combine(::testing::ValuesIn(kTails),
                                            ::testing::ValuesIn(kCommands)),
                         paramName);

// Reading shares the file with other readers; writing still wants it alone.
TEST(UnchangedFile, ReadingCommandsShareTheFileWithAnotherReader) {
    et::TempFolder dir;
    const std::string path = dir.file("t.dbf");
    et::writeFile(path, twoRecords().build());
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Marked as every reader marks itself (engine/file_locks.h).
    ASSERT_TRUE(engine::lockBytes(reader, engine::kPresenceLockOffset, 1, false));
    for (const char* command : {"info", "list", "count"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runTool({command, path}, out, err), kExitSuccess) << command << err.str();
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runTool({"delete", path, "1"}, out, err), kExitFailure);
    EXPECT_EQ(err.str(), "EDatabaseError: TDbfTable.InternalOpen: Open error \"" + path + "\"\n");
    ::close(reader);
}

}  // namespace quorvel::tools
