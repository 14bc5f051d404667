// A header whose record count lags behind the whole records (an append
// killed between its two writes) is mended by the next open for writing;
// an open for reading only reads the same records and writes nothing.

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/engine/lagging_header_tables.h"
#include "tests/support/failure_of.h"

using namespace quorvel::engine;
using namespace quorvel::engine::test;
using quorvel::test::failureOf;

namespace {

std::vector<std::string> walkNames(TDbfTable& table) {
    std::vector<std::string> names;
    for (table.First(); !table.Eof(); table.Next()) {
        names.push_back(table.GetEditText(0));
    }
    return names;
}

unsigned headerCountOf(const std::string& path) {
    return getU32(readFile(path), kRecordCountOffset);
}

class LaggingHeaderTest : public ::testing::TestWithParam<LaggingHeaderCase> {
  protected:
    void SetUp() override { before = writeLaggingHeaderTable(path(), GetParam()); }
    std::string path() const { return dir.file("maindb.dbf"); }

    TempFolder dir;
    std::string before;
    TDbfNtxTable table{"maindb"};
};

}  // namespace

TEST_P(LaggingHeaderTest, AReadOnlyOpenReadsTheWholeRecordsAndWritesNothing) {
    configureAsProgram(table, path());
    table.SetAccessMode(TAccessMode::kShareDenyWrite);
    std::vector<ProxyStreamEvent> writes;
    table.ProxyStream().OnTrace = [&](const ProxyStreamEvent& e) {
        if (e.kind == ProxyStreamEvent::write) {
            writes.push_back(e);
        }
    };
    table.Open();
    EXPECT_EQ(table.RecordCount(), kLaggingNames.size());
    EXPECT_EQ(walkNames(table), kLaggingNames);
    EXPECT_EQ(table.VisibleRecordNumbers(), (std::vector<std::uint32_t>{1, 2, 3}));
    table.Close();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(readFile(path()), before);
}

TEST_P(LaggingHeaderTest, AnOpenForWritingMendsTheHeaderBeforeAnythingElse) {
    const LaggingHeaderCase& c = GetParam();
    configureAsProgram(table, path());
    std::vector<ProxyStreamEvent> writes;
    table.ProxyStream().OnTrace = [&](const ProxyStreamEvent& e) {
        if (e.kind == ProxyStreamEvent::write) {
            writes.push_back(e);
        }
    };
    table.Open();
    // Already while the table is open: a reader that trusts the header
    // counts what the engine reads.
    EXPECT_EQ(headerCountOf(path()), kLaggingNames.size());
    if (c.mended) {
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].offset, 0);
        EXPECT_EQ(writes[0].bytes, readFile(path()).substr(0, kHeaderSize));
    } else {
        EXPECT_TRUE(writes.empty());
    }
    EXPECT_EQ(table.RecordCount(), kLaggingNames.size());
    EXPECT_EQ(walkNames(table), kLaggingNames);
    table.Close();
    const std::string mended = c.mended ? mendedLaggingBytes(c, before) : before;
    EXPECT_EQ(readFile(path()), mended);

    // The next start finds nothing to mend and leaves every byte.
    writes.clear();
    table.Open();
    EXPECT_EQ(walkNames(table), kLaggingNames);
    table.Close();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(readFile(path()), mended);
}

TEST_P(LaggingHeaderTest, TheNextAppendFollowsTheRecordTheKillLeft) {
    configureAsProgram(table, path());
    table.Open();
    table.Append();
    table.SetEditText(0, "delta");
    table.Post();
    table.Close();
    table.Open();
    EXPECT_EQ(headerCountOf(path()), 4u);
    EXPECT_EQ(table.RecordCount(), 4u);
    std::vector<std::string> names = kLaggingNames;
    names.push_back("delta");
    EXPECT_EQ(walkNames(table), names);
    table.Close();
}

INSTANTIATE_TEST_SUITE_P(Tails, LaggingHeaderTest, ::testing::ValuesIn(kLaggingHeaderCases),
                         [](const auto& info) { return laggingCaseName(info.param); });

TEST(LaggingHeader, AFailedHeaderWriteFailsTheOpenAndLeavesTheFile) {
    TempFolder dir;
    const std::string path = dir.file("maindb.dbf");
    const std::string before = writeLaggingHeaderTable(path, kLaggingHeaderCases[0]);
    const int descriptors = openDescriptorCount();
    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.ProxyStream().WriteFault = [](std::int64_t, std::int64_t) { return ENOSPC; };
    EXPECT_EQ(failureOf([&] { table.Open(); }),
              "EDatabaseError: TDbfTable: No space left on device");
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(openDescriptorCount(), descriptors);
    EXPECT_EQ(readFile(path), before);

    table.ProxyStream().WriteFault = nullptr;
    table.Open();
    EXPECT_EQ(headerCountOf(path), kLaggingNames.size());
    table.Close();
}
