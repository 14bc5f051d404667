// A table whose header's record count disagrees with its whole records (an
// append killed between its record and its header): the reading commands
// read the whole records and leave the file alone; the first command that
// opens it for writing mends the header, after which every command and the
// header agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/dbf_test_support.h"
#include "tests/engine/lagging_header_tables.h"
#include "tools/tool_run.h"

namespace quorvel::tools {
namespace {

namespace et = engine::test;

class LaggingHeaderToolTest : public ::testing::TestWithParam<et::LaggingHeaderCase> {
  protected:
    void SetUp() override { before = et::writeLaggingHeaderTable(path(), GetParam()); }
    std::string path() const { return dir.file("maindb.dbf"); }

    // The command's standard output; the exit status must be success.
    std::string run(std::vector<std::string> arguments) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runTool(arguments, out, err), kExitSuccess) << err.str();
        return out.str();
    }
    unsigned headerCount() const {
        return et::getU32(et::readFile(path()), engine::kRecordCountOffset);
    }
    static long lines(const std::string& text) {
        return std::count(text.begin(), text.end(), '\n');
    }

    et::TempFolder dir;
    std::string before;
};

const std::string kWholeRecordsJson = "\"records\":" + std::to_string(et::kLaggingNames.size());

}  // namespace

TEST_P(LaggingHeaderToolTest, ReadingCommandsReadTheWholeRecordsAndChangeNoByte) {
    const long whole = static_cast<long>(et::kLaggingNames.size());
    EXPECT_EQ(run({"count", path()}), std::to_string(whole) + "\n");
    EXPECT_EQ(run({"count", path(), "--all"}), std::to_string(whole) + "\n");
    EXPECT_EQ(lines(run({"list", path()})), whole);
    EXPECT_NE(run({"info", path()}).find(kWholeRecordsJson), std::string::npos);
    run({"export", path(), "--format", "csv", "--output", dir.file("out.csv")});
    EXPECT_EQ(et::readFile(path()), before);
}

TEST_P(LaggingHeaderToolTest, AfterAWriteTheHeaderCountsWhatEveryCommandReads) {
    run({"set", path(), "1", "NAME=alpha"});
    const std::string count = run({"count", path()});
    EXPECT_EQ(count, std::to_string(headerCount()) + "\n");
    EXPECT_EQ(lines(run({"list", path()})), static_cast<long>(headerCount()));
    EXPECT_NE(run({"info", path()}).find(kWholeRecordsJson), std::string::npos);
    EXPECT_EQ(headerCount(), et::kLaggingNames.size());
}

INSTANTIATE_TEST_SUITE_P(Tails, LaggingHeaderToolTest, ::testing::ValuesIn(et::kLaggingHeaderCases),
                         [](const auto& info) { return et::laggingCaseName(info.param); });

}  // namespace quorvel::tools
