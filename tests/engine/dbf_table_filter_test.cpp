#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"

using namespace quorvel;
using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

class FilteredTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TableBytes t;
        t.fields = {{"PRODUCT", 'C', 8}, {"STATUS", 'C', 6}};
        const char* rows[][2] = {{"Editor", "Open"}, {"Viewer", "Open"},   {"Editor", "Closed"},
                                 {"Editor", "Open"}, {"Viewer", "Closed"}, {"Editor", "Open"}};
        for (auto& r : rows)
            t.records.push_back(record(pad(r[0], 8) + pad(r[1], 6)));
        t.records[3][0] = '*';  // record 4 deleted
        writeFile(dir.file("maindb.dbf"), t.build());
        configureAsProgram(table, dir.file("maindb.dbf"));
        // A record takes 1 + 8 + 6 = 15 bytes, so this is the size of two records and the six do
        // not fit in it at once.
        table.SetBufferSize(2 * 15);
    }
    void filterOn(const std::string& text) {
        table.SetFiltered(false);
        table.SetFilter(text);
        table.SetFiltered(true);
    }
    std::vector<std::int64_t> walk() {
        std::vector<std::int64_t> seen;
        for (table.First(); !table.Eof(); table.Next())
            seen.push_back(table.RecNo());
        return seen;
    }
    using Numbers = std::vector<std::int64_t>;
    TempFolder dir;
    TDbfNtxTable table{"maindb"};
};

}  // namespace

TEST_F(FilteredTableTest, FilterAndDeletionFlagDecideTogether) {
    table.Open();
    filterOn("PRODUCT='Editor'");
    EXPECT_EQ(walk(), (Numbers{1, 3, 6}));
    filterOn("PRODUCT='Editor' and STATUS='Open'");
    EXPECT_EQ(walk(), (Numbers{1, 6}));
    std::vector<std::uint32_t> scanned = table.VisibleRecordNumbers();
    EXPECT_EQ(scanned, (std::vector<std::uint32_t>{1, 6}));
    EXPECT_TRUE(table.IsRecordVisible(6));
    EXPECT_FALSE(table.IsRecordVisible(3));
    // The last walk ended on record 6, which is where a refused move leaves the cursor.
    table.SetRecNo(3);
    EXPECT_EQ(table.RecNo(), 6);  // record 3 is filtered out: no move
    table.SetFiltered(false);
    EXPECT_EQ(walk(), (Numbers{1, 2, 3, 5, 6}));
}

TEST_F(FilteredTableTest, AChangedTextTakesEffectOnlyWhenFilteringIsSwitchedOnAgain) {
    table.Open();
    filterOn("PRODUCT='Viewer'");
    EXPECT_EQ(walk(), (Numbers{2, 5}));
    table.SetFilter("PRODUCT='Editor'");
    EXPECT_EQ(walk(), (Numbers{2, 5}));
    table.SetFiltered(true);  // already on: settles only
    EXPECT_EQ(walk(), (Numbers{2, 5}));
    table.SetFilter("");
    EXPECT_EQ(walk(), (Numbers{1, 2, 3, 5, 6}));
}

TEST_F(FilteredTableTest, AFilterThatDoesNotCompileLeavesFilteringOffOrTheTableClosed) {
    table.Open();
    table.SetFilter("PRODUCT='Editor");
    // On an open table the text is compiled here, so SetFilter took the unclosed quote without
    // complaint.
    EXPECT_THROW(table.SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(walk(), (Numbers{1, 2, 3, 5, 6}));
    table.Close();
    table.SetFilter("NOSUCH='x'");
    // The closed table accepts this; the unknown field name comes to light when Open compiles the
    // text.
    table.SetFiltered(true);
    EXPECT_THROW(table.Open(), EDatabaseError);
    EXPECT_FALSE(table.Active());
    // The file was released: another table can take it exclusively.
    TDbfNtxTable other("subdb");
    configureAsProgram(other, dir.file("maindb.dbf"));
    other.Open();
    EXPECT_TRUE(other.Active());
}

TEST_F(FilteredTableTest, FilterPreparedAtOpenApplies) {
    table.SetFilter("STATUS='Closed'");
    table.SetFiltered(true);
    table.Open();
    // Records 1 and 2 have STATUS "Open", so Open itself must already place the cursor on record
    // 3.
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(walk(), (Numbers{3, 5}));
}

TEST_F(FilteredTableTest, AnEditedRecordThatLeavesTheFilterGivesWayToItsNeighbours) {
    table.Open();
    filterOn("PRODUCT='Editor'");
    table.SetRecNo(3);
    table.Edit();
    table.SetEditText(0, "Viewer");
    table.Post();
    EXPECT_EQ(table.RecNo(), 6);  // the next visible record
    table.Edit();
    table.SetEditText(0, "Viewer");
    table.Post();
    // Record 3 left the filter above and record 4 is deleted, which leaves record 1.
    EXPECT_EQ(table.RecNo(), 1);  // none follows: the previous one
    table.Edit();
    table.SetEditText(0, "Viewer");
    table.Post();
    EXPECT_EQ(table.RecNo(), -1);  // none at all
    EXPECT_TRUE(table.Eof());
    // A new record that passes the filter becomes current at once.
    table.Append();
    table.SetEditText(0, "Editor");
    table.Post();
    // Deleted and filtered records keep their numbers, so the new one gets 7.
    EXPECT_EQ(table.RecNo(), 7);
    EXPECT_EQ(walk(), (Numbers{7}));
}
