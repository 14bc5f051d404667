/*
 * Checks the browser's rules for filter texts, date formats, table paths and distinct field values
 * without opening a window. The text rules run over pairs of input and expected output, and the
 * path rules work in a temporary folder. The table tests write a small Maindb.dbf, open it through
 * the engine and then compare texts, record numbers and view state after each call. Where literals
 * would be too many, the expected values come from walkedDistinctTexts, a plain cursor walk over
 * the same table.
 */
#include "browser/distinct_field_texts.h"
#include "browser/filter_text.h"
#include "browser/issue_table_settings.h"
#include "browser/last_used_path.h"
#include "browser/table_filter.h"
#include "engine/errors.h"
#include "issue_tables_fixture.h"
#include "store/text_codec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace quorvel::browser {
namespace {

using testing::mainIssue;
using testing::writeFile;
using testing::writeMainTable;

struct QuotedCase {
    const char* value;
    const char* quoted;
};

class QuotedConstantTest : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedConstantTest, ValueStandsBetweenQuotesWithInnerQuotesDoubled) {
    EXPECT_EQ(quotedConstant(QString::fromUtf8(GetParam().value)),
              QString::fromUtf8(GetParam().quoted));
}

// A lone quote becomes four: the outer pair around the doubled one. With its quotes left single,
// the last value would end the constant early and add a condition of its own; doubled, it stays
// one constant.
INSTANTIATE_TEST_SUITE_P(Values, QuotedConstantTest,
                         ::testing::Values(QuotedCase{"Editor", "'Editor'"}, QuotedCase{"", "''"},
                                           QuotedCase{"Bob's", "'Bob''s'"}, QuotedCase{"'", "''''"},
                                           QuotedCase{"a''b", "'a''''b'"},
                                           QuotedCase{"x' or 'a'='a", "'x'' or ''a''=''a'"}));

// Column names go in bare and just the values are quoted. The combined filter has to double the
// quote in the product too, so Bob's appears there as 'Bob''s'.
TEST(FilterTextTest, FiltersOfTheBrowserJoinColumnsAndQuotedValues) {
    EXPECT_EQ(productFilter("Editor"), "PRODUCT='Editor'");
    EXPECT_EQ(columnFilter("STATUS", "Open"), "STATUS='Open'");
    EXPECT_EQ(productColumnFilter("Bob's", "STATUS", "Open"), "PRODUCT='Bob''s' and STATUS='Open'");
    EXPECT_EQ(subIssuesFilter("m12"), "ISSUEID='m12'");
}

struct DateFormatCase {
    const char* qt;
    const char* engine;
};

class DateFormatTest : public ::testing::TestWithParam<DateFormatCase> {};

TEST_P(DateFormatTest, YearIsWidenedAndNamesBecomeNumbers) {
    EXPECT_EQ(engineShortDateFormat(QString::fromUtf8(GetParam().qt)), GetParam().engine);
}

// A two-letter year grows to four letters and a four-letter one stays. MMM, which asks for a month
// name, shrinks to the numeric MM. Quoted text loses its quotes but keeps its place, so yy'r.'
// comes out as yyyyr. with the dot.
INSTANTIATE_TEST_SUITE_P(Formats, DateFormatTest,
                         ::testing::Values(DateFormatCase{"M/d/yy", "M/d/yyyy"},
                                           DateFormatCase{"dd/MM/yyyy", "dd/MM/yyyy"},
                                           DateFormatCase{"dd.MM.yy", "dd.MM.yyyy"},
                                           DateFormatCase{"yyyy-MM-dd", "yyyy-MM-dd"},
                                           DateFormatCase{"d MMM yyyy", "d MM yyyy"},
                                           DateFormatCase{"yy'r.' M d", "yyyyr. M d"}));

class ProgramFolderTest : public ::testing::Test {
  protected:
    QTemporaryDir root;
    // Lies one level below the temporary root, so a test can also place tables outside the program
    // folder. The trailing slash lets file names be appended directly.
    QString folder() const { return root.path() + "/prog/"; }
};

TEST_F(ProgramFolderTest, LastUsedIsRelativeInsideTheProgramFolderAndAbsoluteOutside) {
    // Only the folders are made, not the tables, so the values below must come out for files that
    // do not exist.
    QDir().mkpath(folder() + "db1");
    EXPECT_EQ(lastUsedValueFor(folder(), folder() + "Maindb.dbf"), "Maindb.dbf");
    EXPECT_EQ(lastUsedValueFor(folder(), folder() + "MAINDB.DBF"), "MAINDB.DBF");
    EXPECT_EQ(lastUsedValueFor(folder(), folder() + "db1/Maindb.dbf"), "db1/Maindb.dbf");
    EXPECT_EQ(lastUsedValueFor(folder(), root.path() + "/other/Maindb.dbf"),
              root.path() + "/other/Maindb.dbf");
    // A sibling whose name starts like the program folder is outside it.
    EXPECT_EQ(lastUsedValueFor(folder(), root.path() + "/prog2/Maindb.dbf"),
              root.path() + "/prog2/Maindb.dbf");
}

TEST_F(ProgramFolderTest, LastUsedValuesLeadBackToTheTableInAnyCaseAndSeparator) {
    // The names on disk differ in case from the stored values, and the expected paths carry the
    // spelling on disk. "DB1\\Maindb.dbf" has to lead to db1/maindb.dbf, with both the folder's
    // case and the separator put right.
    writeFile(folder() + "db1/maindb.dbf", "x");
    writeFile(root.path() + "/other/MAINDB.DBF", "x");
    EXPECT_EQ(mainTablePathFromLastUsed(folder(), "db1/Maindb.dbf"), folder() + "db1/maindb.dbf");
    EXPECT_EQ(mainTablePathFromLastUsed(folder(), "DB1\\Maindb.dbf"), folder() + "db1/maindb.dbf");
    EXPECT_EQ(mainTablePathFromLastUsed(folder(), root.path() + "/other/Maindb.dbf"),
              root.path() + "/other/MAINDB.DBF");
    // The round trip: a value made for a table outside the program folder must lead back to that
    // same file.
    const QString absoluteValue = lastUsedValueFor(folder(), root.path() + "/other/MAINDB.DBF");
    EXPECT_EQ(mainTablePathFromLastUsed(folder(), absoluteValue),
              root.path() + "/other/MAINDB.DBF");
}

TEST_F(ProgramFolderTest, SubTableIsFoundBesideTheMainTableInAnyCase) {
    writeFile(folder() + "a/Maindb.dbf", "x");
    writeFile(folder() + "a/SUBDB.DBF", "x");
    // Folder b gets no sub table, so the lookup there must give an empty path and not the table
    // found in folder a.
    writeFile(folder() + "b/Maindb.dbf", "x");
    EXPECT_EQ(subTablePathBeside(folder() + "a/Maindb.dbf"), folder() + "a/SUBDB.DBF");
    EXPECT_EQ(subTablePathBeside(folder() + "b/Maindb.dbf"), QString());
}

class TableWalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        path = root.path() + "/Maindb.dbf";
    }
    // The file has to be written before the table opens it, and the settings are applied while the
    // table is still closed. Each test calls this once, before it touches the table.
    void open(const std::vector<testing::Record>& records) {
        writeMainTable(path, records);
        configureIssueTable(table, testing::kFixtureDateFormat);
        table.SetDBFFileName(QFile::encodeName(path).toStdString());
        table.Open();
    }
    QTemporaryDir root;
    QString path;
    // Declared after root, so the table is destroyed before the temporary folder is removed.
    engine::TDbfNtxTable table{"maindb"};
    store::TextCodec codec;
};

// Records 3 and 5 repeat Editor in other cases, record 7 repeats record 4 with a capital accented
// letter, and record 2 is empty, so seven records give three texts. The literals are split after
// the hex escapes because the following d is itself a hex digit and would be read as part of the
// escape.
TEST_F(TableWalkTest, DistinctTextsKeepTheFirstSpellingAndSkipEmptyOnes) {
    open({mainIssue("1", "Editor"), mainIssue("2", ""), mainIssue("3", "EDITOR"),
          mainIssue("4",
                    "Bob's \xE9"
                    "diteur"),
          mainIssue("5", "editor"), mainIssue("6", "Viewer"),
          mainIssue("7",
                    "Bob's \xC9"
                    "DITEUR")});
    const QStringList products = distinctFieldTexts(table, store::main_table::PRODUCT, codec);
    EXPECT_EQ(products, (QStringList{"Editor",
                                     QString::fromUtf8("Bob's \xC3\xA9"
                                                       "diteur"),
                                     "Viewer"}));
    // The walk ends on the last visible record, with the views resumed.
    EXPECT_EQ(table.RecNo(), 7);
    EXPECT_FALSE(table.ControlsDisabled());
}

// What the cursor walk from the first visible record to the end gives: the
// reference for the one-pass reading of the records.
QStringList walkedDistinctTexts(engine::TDbfTable& table, int field,
                                const store::TextCodec& codec) {
    QStringList texts;
    QSet<QString> folded;
    for (table.First(); !table.Eof(); table.Next()) {
        const QString text = codec.decode(table.GetEditText(field));
        // Duplicates are compared case-folded, but the text is stored as first met, which keeps
        // the first spelling and the record order.
        if (!text.isEmpty() && !folded.contains(text.toCaseFolded())) {
            folded.insert(text.toCaseFolded());
            texts.append(text);
        }
    }
    return texts;
}

TEST_F(TableWalkTest, DistinctTextsOfEveryFieldMatchTheWalkOverTheVisibleRecords) {
    open({mainIssue("1", "Editor", "Open", "", "", "15/01/2024"),
          mainIssue("2", "Viewer", "closed", "Same"), mainIssue("3", "Editor", "Closed", "same"),
          mainIssue("4", "Editor", "Done", "", "", "02/03/2024"),
          mainIssue("5", "Viewer", "OPEN", "Same", "", "15/01/2024"),
          mainIssue("6", "Editor", " Open", "", "", "02/03/2024"), mainIssue("7", "Viewer", "")});
    // Record 4 is the only one with Done, so a pass that treated the deleted record differently
    // from the cursor walk would show up in the result.
    table.SetRecNo(4);
    table.Delete();
    // PRODUCT='None' matches no record, so an empty result and the cursor position it leaves are
    // compared as well.
    for (const char* filter : {"", "PRODUCT='Editor'", "PRODUCT='Viewer'", "PRODUCT='None'"}) {
        SCOPED_TRACE(filter);
        if (*filter == '\0') {
            switchFilterOff(table);
        } else {
            applyFilter(table, codec, filter);
        }
        for (int field = 0; field < table.FieldCount(); ++field) {
            SCOPED_TRACE(table.Fields(field).Name);
            const QStringList expected = walkedDistinctTexts(table, field, codec);
            const std::int64_t walkEnd = table.RecNo();
            // The reference walk has left the cursor at the end. Going back to the first record
            // makes sure that the end position checked below was reached by distinctFieldTexts
            // itself.
            table.First();
            EXPECT_EQ(distinctFieldTexts(table, field, codec), expected);
            EXPECT_EQ(table.RecNo(), walkEnd);
            EXPECT_TRUE(table.Eof());
        }
    }
}

TEST_F(TableWalkTest, DistinctTextsSeeAPendingEditAsTheWalkWouldPostIt) {
    open({mainIssue("1", "Editor"), mainIssue("2", "Viewer")});
    table.SetRecNo(2);
    // The edit is left unposted on purpose. The call must post it, as moving the cursor off the
    // record would, so Reader replaces Viewer in the result and the table is back in dsBrowse.
    table.Edit();
    table.SetEditText(store::main_table::PRODUCT, "Reader");
    EXPECT_EQ(distinctFieldTexts(table, store::main_table::PRODUCT, codec),
              (QStringList{"Editor", "Reader"}));
    EXPECT_EQ(table.State(), engine::TDataSetState::dsBrowse);
    EXPECT_EQ(table.RecNo(), 2);
}

// The views must be resumed on the failing path too, or the table's controls would stay disabled
// after the exception.
TEST_F(TableWalkTest, DistinctTextsOfAFieldTheTableLacksFailWithTheViewsResumed) {
    open({mainIssue("1", "Editor")});
    EXPECT_THROW(distinctFieldTexts(table, 99, codec), Exception);
    EXPECT_FALSE(table.ControlsDisabled());
}

TEST_F(TableWalkTest, GatheredTextsStandInForThePassOnlyWhileTheyAreCurrent) {
    namespace mt = store::main_table;
    open({mainIssue("1", "Editor"), mainIssue("2", "Viewer")});
    DistinctFieldTexts gathered(mt::PRODUCT, codec);
    gathered.restart(table);
    table.ScanVisibleRecords(
        [&](std::uint32_t, const unsigned char* record) { gathered.add(record); });
    // Having seen all records is not enough: the texts count as current only after complete has
    // stamped them with a generation of the visible set.
    EXPECT_FALSE(gathered.completedGeneration().has_value());
    gathered.complete(table.VisibleSetGeneration());
    EXPECT_EQ(gathered.texts(), (QStringList{"Editor", "Viewer"}));

    // A record changed behind the table's back shows whether the pass ran.
    {
        std::string bytes;
        ASSERT_TRUE(table.ReadRecordBytes(2, bytes));
        const auto offset = static_cast<size_t>(table.Fields(mt::PRODUCT).Offset);
        // Viewer and Reader both have six letters, so the record keeps its length and the fields
        // after it stay in place.
        bytes.replace(offset, 6, "Reader");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Counts back from the end of the file: one byte that follows the records, then the length
        // of one record, which is the start of record 2, the last.
        ASSERT_TRUE(
            file.seek(static_cast<qint64>(file.size()) - 1 - static_cast<qint64>(bytes.size())));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }
    // The file already says Reader, so getting Viewer proves that the gathered texts were used and
    // the records were not read again. The cursor must still end on the last record, as after a
    // real pass.
    EXPECT_EQ(distinctFieldTexts(table, mt::PRODUCT, codec, &gathered),
              (QStringList{"Editor", "Viewer"}));
    EXPECT_EQ(table.RecNo(), 2);
    // Another field, or a visible set that changed since, needs the pass.
    EXPECT_EQ(distinctFieldTexts(table, mt::STATUS, codec, &gathered), (QStringList{"Open"}));
    // The refresh makes the gathered generation out of date, so the records are read again and the
    // changed one appears.
    table.Refresh();
    EXPECT_EQ(distinctFieldTexts(table, mt::PRODUCT, codec, &gathered),
              (QStringList{"Editor", "Reader"}));
}

// Unlike distinctFieldTexts, the gatherer raises nothing for a missing field, as an exception here
// would fail the test. It stays without a generation instead, so its empty list cannot pass for a
// finished result.
TEST_F(TableWalkTest, AGathererForAFieldTheTableLacksIsNeverComplete) {
    open({mainIssue("1", "Editor")});
    DistinctFieldTexts gathered(99, codec);
    gathered.restart(table);
    table.ScanVisibleRecords(
        [&](std::uint32_t, const unsigned char* record) { gathered.add(record); });
    gathered.complete(table.VisibleSetGeneration());
    EXPECT_FALSE(gathered.completedGeneration().has_value());
    EXPECT_TRUE(gathered.texts().isEmpty());
}

TEST_F(TableWalkTest, FilterWithAQuoteSelectsExactlyThatValue) {
    // Record 2 lacks the quote and the s, and record 3 differs only in case, so a looser
    // comparison would let one of them through.
    open({mainIssue("1", "Bob's"), mainIssue("2", "Bob"), mainIssue("3", "bob's")});
    applyFilter(table, codec, productFilter("Bob's"));
    EXPECT_EQ(table.VisibleRecordNumbers(), (std::vector<std::uint32_t>{1}));
    EXPECT_TRUE(table.Filtered());
    EXPECT_EQ(filterText(table, codec), "PRODUCT='Bob''s'");
}

TEST_F(TableWalkTest, RefusedFilterLeavesTheTableUnfilteredAndViewsResumed) {
    open({mainIssue("1", "A"), mainIssue("2", "B")});
    // A valid filter is set first, so the refused one must also remove what was already in force:
    // record 2, hidden until then, has to be visible again at the end.
    applyFilter(table, codec, productFilter("A"));
    EXPECT_THROW(applyFilter(table, codec, "PRODUCT='A' and"), Exception);
    EXPECT_FALSE(table.Filtered());
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(table.VisibleRecordNumbers().size(), 2u);
}

}  // namespace
}  // namespace quorvel::browser
