#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/support/failure_of.h"

using quorvel::test::failureOf;

namespace quorvel::engine::testing {
namespace {

// A main table on disk with a few issues, configured as the program
// configures its tables, so filters run through the real cursor.
class FilterOnTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string; the unique
        // folder keeps parallel runs apart.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "filtertest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        table_.SetDBFFileName((folder_ / "Maindb.dbf").string());
        table_.DBFFieldDefs().Add("PRODUCT", 'C', 10);
        table_.DBFFieldDefs().Add("STATUS", 'C', 8);
        table_.DBFFieldDefs().Add("ASSIGNED", 'C', 8);
        table_.DBFFieldDefs().Add("DUE", 'D', 8);
        table_.CreateTable();
        table_.SetAccessMode(18);
        table_.SetTrimCType(true);
        table_.SetSetDeleted(true);
        table_.Open();
        // The expected numbers in the tests follow this order of appending. Empty strings leave
        // the field blank, which filters see as null.
        add({"Editor", "Open", "ADMIN", "31/12/2009"});
        add({"editor", "Closed", "", ""});
        add({"Edi", "OPEN", "it's", "01/12/2009"});
        add({"Viewer", "Open", "", "15/01/2010"});
    }

    void TearDown() override {
        table_.Close();
        // With an error code remove_all reports a failed cleanup without throwing.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The values must come in the order of the field definitions, because the position in the list
    // is the field index.
    void add(const std::vector<std::string>& values) {
        table_.Append();
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            table_.SetEditText(i, values[i]);
        table_.Post();
    }

    // RecNo is the record's number in the table, not its place among the visible ones, so gaps
    // such as 1, 3 are expected. Filtering stays on after the return.
    std::vector<int64_t> visible(const std::string& filter) {
        table_.SetFiltered(false);
        table_.SetFilter(filter);
        table_.SetFiltered(true);
        std::vector<int64_t> records;
        for (table_.First(); !table_.Eof(); table_.Next())
            records.push_back(table_.RecNo());
        return records;
    }

    std::filesystem::path folder_;
    TDbfTable table_{"maindb"};
};

TEST_F(FilterOnTable, ShowsOnlyTheMatchingRecords) {
    struct Case {
        const char* filter;
        std::vector<int64_t> records;
    };
    // 'Edi*' skips record 2 because of its small "e", and the IN list skips record 3 because its
    // STATUS is 'OPEN'.
    const Case cases[] = {
        {"PRODUCT='Editor'", {1}},
        {"PRODUCT='Editor' and STATUS='Open'", {1}},
        {"PRODUCT='Edi*'", {1, 3}},
        {"ASSIGNED=''", {}},
        {"ASSIGNED IS NULL", {2, 4}},
        {"ASSIGNED='it''s'", {3}},
        {"STATUS IN ('Open', 'Closed')", {1, 2, 4}},
        {"UPPER(PRODUCT)='EDITOR'", {1, 2}},
        {"DUE > '01/01/2010'", {4}},
        {"DTOS(DUE) = '20091201'", {3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visible(c.filter), c.records) << c.filter;
    }
}

TEST_F(FilterOnTable, DeletedRecordsStayHiddenUnderAFilter) {
    ASSERT_EQ(visible("PRODUCT='Edi*'"), (std::vector<int64_t>{1, 3}));
    // The filter is still on, so First lands on record 1, the first match.
    table_.First();
    table_.Delete();
    EXPECT_EQ(visible("PRODUCT='Edi*'"), (std::vector<int64_t>{3}));
}

TEST_F(FilterOnTable, BadFilterKeepsFilteringOff) {
    struct Case {
        const char* filter;
        const char* message;
    };
    const Case cases[] = {
        {"STATUS IN ()", "IN predicate list may not be empty"},
        {"ISSUEID='START'", "maindb: Field 'ISSUEID' not found"},
    };
    for (const Case& c : cases) {
        table_.SetFiltered(false);
        table_.SetFilter(c.filter);
        EXPECT_EQ(failureOf([&] { table_.SetFiltered(true); }),
                  std::string("EDatabaseError: ") + c.message);
        EXPECT_FALSE(table_.Filtered());
        // The failed filter must leave the cursor usable, with the four records visible again.
        std::vector<int64_t> records;
        for (table_.First(); !table_.Eof(); table_.Next())
            records.push_back(table_.RecNo());
        EXPECT_EQ(records, (std::vector<int64_t>{1, 2, 3, 4})) << c.filter;
    }
}

}  // namespace
}  // namespace quorvel::engine::testing
