/*
 * Runs table exports into a string stream and parses the CSV back, so checks are made on rows and
 * cells, not raw text. The fixture opens a fresh dbf in a temporary folder, and exportCsv takes it
 * through writer, decoder and progress callback. The tests check which records go out, and that
 * the table's position and controls return after both a finished and a cancelled export.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/code_page.h"
#include "export/document_writer.h"
#include "export/export_errors.h"
#include "export/table_export.h"
#include "tests/export/document_reader.h"
#include "tests/export/export_fixture.h"

namespace quorvel::exports::test {

namespace {

class TableExport : public ::testing::Test {
  protected:
    void SetUp() override {
        createAwkwardTable(folder_.file("t.dbf"));
        openForExport(table_, folder_.file("t.dbf"));
    }
    Rows exportCsv(const ExportProgress& progress = {}) {
        std::ostringstream out;
        auto writer = makeDocumentWriter(DocumentFormat::csv, out, "CP1252");
        exportTable(table_, decoder_, *writer, DocumentHeading(), progress);
        return readDelimited(out.str(), ',');
    }

    // Members are destroyed in reverse order, so the table is gone before the folder that holds
    // its file.
    TempFolder folder_;
    engine::TDbfTable table_{"t"};
    engine::CodePage decoder_{"CP1252"};
};

TEST_F(TableExport, OnlyRecordsTheFilterLetsThroughFromTheFirstOn) {
    table_.SetFilter("DONE = .T.");
    table_.SetFiltered(true);
    // Starting at the end shows that the export goes back to the first record by itself. Two
    // matching records make three rows, with row 0 ahead of them.
    table_.Last();
    const Rows rows = exportCsv();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "quotes");
    EXPECT_EQ(rows[2][0], "accents");
}

TEST_F(TableExport, TheTableGoesBackToItsRecordWithControlsEnabled) {
    table_.First();
    table_.Next();
    table_.Next();
    const std::int64_t current = table_.RecNo();
    std::vector<std::uint64_t> told;
    exportCsv([&](std::uint64_t written, std::uint64_t total) {
        EXPECT_EQ(total, 14u);
        // Controls may still be enabled at the first and last call, but must be disabled at those
        // in between.
        EXPECT_TRUE(table_.ControlsDisabled() || written == 0 || written == total);
        told.push_back(written);
        return true;
    });
    EXPECT_EQ(table_.RecNo(), current);
    EXPECT_FALSE(table_.ControlsDisabled());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), 0u);
    EXPECT_EQ(told.back(), 14u);
}

TEST_F(TableExport, CancellingStopsTheExportAndRestoresTheTable) {
    table_.Last();
    const std::int64_t current = table_.RecNo();
    EXPECT_THROW(exportCsv([](std::uint64_t, std::uint64_t) { return false; }), EExportCancelled);
    EXPECT_EQ(table_.RecNo(), current);
    EXPECT_FALSE(table_.ControlsDisabled());
}

TEST(CreatedLine, UsesTheDateTimeFormat) {
    EXPECT_EQ(createdLine(2024, 1, 5, 9, 7), "Created: 9:07 2024.01.05.");
}

}  // namespace

}  // namespace quorvel::exports::test
