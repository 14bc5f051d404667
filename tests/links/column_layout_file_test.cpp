#include "links/column_layout_file.h"
#include "engine/errors.h"
#include "store/bounded_file.h"
#include "tests/store/test_folder.h"
#include "tests/support/failure_of.h"
#include "tests/support/unreadable_small_files.h"

#include <gtest/gtest.h>

namespace quorvel::links {
namespace {

using quorvel::test::failureOf;
using store::testing::TestFolder;

// The title and cell fonts have opposite style flags, and the two colours and alignments differ as
// well, so mixing up title and cell settings breaks the comparison. The cell font also carries an
// empty family and size 0 through the round trip.
ColumnSetting fullySet() {
    ColumnSetting column = defaultColumnSetting(QStringLiteral("SUBJECT"));
    column.titleCaption = QStringLiteral("Subject");
    column.titleAlignment = ColumnAlignment::Center;
    column.titleColour = 0x00336699;
    column.titleFont = {QStringLiteral("DejaVu Sans"), 10.5, true, false, true, false, 0x00FFFFFF};
    column.cellAlignment = ColumnAlignment::Right;
    column.cellColour = 0x80000005;  // clWindow, a desktop colour role
    column.cellFont = {QString(), 0, false, true, false, true, 0x00000080};
    column.width = 173;
    return column;
}

// The name becomes the last part of the test's name, where GoogleTest accepts letters, digits and
// underscores but no blanks.
struct RoundTripCase {
    const char* name;
    ColumnLayout layout;
};

class LayoutRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Compares whole layouts, so column order counts as well as the single settings.
TEST_P(LayoutRoundTrip, ReadsBackWhatItWrote) {
    const ColumnLayout& layout = GetParam().layout;
    EXPECT_EQ(parseLayoutFileText(layoutFileText(layout)), layout);
}

// Captions that a key=value format could easily damage: blanks at both ends, an equals sign,
// brackets, a semicolon and letters outside ASCII in the first column, and no text at all in the
// second.
ColumnLayout awkwardCaptions() {
    ColumnSetting a = defaultColumnSetting(QStringLiteral("STATUS"));
    a.titleCaption = QStringLiteral("  Státus = [Open]; € ");
    ColumnSetting b = defaultColumnSetting(QStringLiteral("PRODUCT"));
    b.titleCaption = QString();
    return {a, b};
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutRoundTrip,
    ::testing::Values(RoundTripCase{"one_default_column",
                                    {defaultColumnSetting(QStringLiteral("ISSUEID"))}},
                      RoundTripCase{"every_setting",
                                    {fullySet(), defaultColumnSetting(QStringLiteral("STATUS"))}},
                      RoundTripCase{"awkward_captions", awkwardCaptions()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutFileText, ALineBreakInACaptionAddsNoKey) {
    ColumnSetting column = defaultColumnSetting(QStringLiteral("SUBJECT"));
    // Written as it stands, this caption would add a second Field key and a new section. The
    // writer puts one blank in place of each line break character, so CR LF becomes two blanks and
    // the single LF one, as the expected caption below shows.
    column.titleCaption = QStringLiteral("a\r\nField=DETAILS\n[Column2]");
    const ColumnLayout read = parseLayoutFileText(layoutFileText({column}));
    // An ASSERT, because first() needs a column to exist.
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().field, QStringLiteral("SUBJECT"));
    EXPECT_EQ(read.first().titleCaption, QStringLiteral("a  Field=DETAILS [Column2]"));
}

// Pins the exact spelling of keys and values, which a round trip alone would not notice changing.
// Colours are a dollar sign with eight hex digits, so 0x00336699 becomes $00336699, and font
// styles are words separated by a blank.
TEST(LayoutFileText, IsReadableText) {
    const QByteArray text = layoutFileText({fullySet()});
    EXPECT_TRUE(text.contains("[Column1]\nField=SUBJECT\nCaption=Subject\n"));
    EXPECT_TRUE(text.contains("TitleAlignment=center\n"));
    EXPECT_TRUE(text.contains("TitleColor=$00336699\n"));
    EXPECT_TRUE(text.contains("TitleFontStyle=bold underline\n"));
    EXPECT_TRUE(text.contains("CellColor=$80000005\n"));
    EXPECT_TRUE(text.contains("Width=173\n"));
}

// Section names, key names and style words are matched without regard to case, CR LF line ends are
// accepted, and a line starting with a semicolon is a comment. The field name keeps the case it
// was written in.
TEST(LayoutFileText, HandWrittenFileWithFewKeysTakesTheGridsLook) {
    const ColumnLayout layout = parseLayoutFileText(
        "; by hand\r\n[layout]\r\nformat = 1\r\ncolumns = 2\r\n\r\n[column1]\r\nfield = STATUS\r\n"
        "[COLUMN2]\r\nFIELD=subject\r\nWidth=80\r\nCellFontStyle=Bold ITALIC\r\n");
    ASSERT_EQ(layout.size(), 2);
    // The expected column is a default-constructed setting with just the field filled in, so a key
    // that is left out must leave the initial value of its member untouched.
    ColumnSetting status;
    status.field = QStringLiteral("STATUS");
    EXPECT_EQ(layout.at(0), status);
    EXPECT_EQ(layout.at(1).field, QStringLiteral("subject"));
    EXPECT_EQ(layout.at(1).width, 80);
    EXPECT_TRUE(layout.at(1).cellFont.bold);
    EXPECT_TRUE(layout.at(1).cellFont.italic);
    EXPECT_EQ(layout.at(1).cellColour, store::kNoColour);
}

// The text is a QByteArray because one case contains a zero byte.
struct BrokenCase {
    const char* name;
    QByteArray text;
    const char* reason;  // part of the message
};

class BrokenLayoutFile : public ::testing::TestWithParam<BrokenCase> {};

// Searching backwards from position 0 can match at the very start and nowhere else, so the first
// check demands "Exception: " as a prefix. The reason may stand anywhere in the message.
TEST_P(BrokenLayoutFile, IsRefusedWithTheReason) {
    const std::string failure = failureOf([] { parseLayoutFileText(GetParam().text); });
    EXPECT_EQ(failure.rfind("Exception: ", 0), 0u) << failure;
    EXPECT_NE(failure.find(GetParam().reason), std::string::npos) << failure;
}

const QByteArray kHead = "[Layout]\nFormat=1\nColumns=1\n";

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLayoutFile,
    ::testing::Values(
        BrokenCase{"empty", "", "no [Layout] section"},
        BrokenCase{"binary_stream", QByteArray("TPF0\x0eTDBGridColumns\0\x01", 20),
                   "not a text file"},
        BrokenCase{"not_utf8", kHead + "[Column1]\nField=SUBJECT\nCaption=\xe9t\xe9\n",
                   "not UTF-8"},
        BrokenCase{"other_format", "[Layout]\nFormat=2\nColumns=1\n[Column1]\nField=A\n",
                   "line 1: not a layout of format 1"},
        BrokenCase{"no_column_count", "[Layout]\nFormat=1\n[Column1]\nField=A\n",
                   "number of columns is missing"},
        BrokenCase{"no_columns", "[Layout]\nFormat=1\nColumns=0\n", "Columns is not a number"},
        BrokenCase{"fewer_columns_than_announced",
                   "[Layout]\nFormat=1\nColumns=2\n[Column1]\nField=A\n",
                   "2 columns announced, 1 found"},
        BrokenCase{"columns_out_of_order",
                   "[Layout]\nFormat=1\nColumns=2\n[Column2]\nField=A\n"
                   "[Column1]\nField=B\n",
                   "line 4: [Column2] where [Column1] belongs"},
        BrokenCase{"unknown_key", kHead + "[Column1]\nField=A\nColour=clRed\n",
                   "line 6: unknown key \"Colour\""},
        BrokenCase{"key_twice", kHead + "[Column1]\nField=A\nfield=B\n",
                   "line 6: the key \"field\" given twice"},
        BrokenCase{"no_field", kHead + "[Column1]\nWidth=3\n", "[Column1] names no field"},
        BrokenCase{"blank_field", kHead + "[Column1]\nField=  \n", "[Column1] names no field"},
        BrokenCase{"field_twice",
                   "[Layout]\nFormat=1\nColumns=2\n[Column1]\nField=A\n"
                   "[Column2]\nField=a\n",
                   "the field a shown twice"},
        BrokenCase{"bad_alignment", kHead + "[Column1]\nField=A\nCellAlignment=justify\n",
                   "CellAlignment is not left, right or center"},
        BrokenCase{"bad_colour", kHead + "[Column1]\nField=A\nTitleColor=clPurpleish\n",
                   "TitleColor is not a colour"},
        BrokenCase{"bad_width", kHead + "[Column1]\nField=A\nWidth=-4\n", "Width is not a number"},
        BrokenCase{"bad_font_size", kHead + "[Column1]\nField=A\nCellFontSize=big\n",
                   "CellFontSize is not a size"},
        BrokenCase{"bad_font_style", kHead + "[Column1]\nField=A\nTitleFontStyle=bold wavy\n",
                   "unknown font style \"wavy\""},
        BrokenCase{"stray_line", kHead + "[Column1]\nField=A\njust words\n",
                   "line 6: neither a section"},
        BrokenCase{"key_before_section", "Format=1\n[Layout]\n",
                   "line 1: a key before the first section"},
        BrokenCase{"unclosed_section", kHead + "[Column1\nField=A\n", "line 4: a section header"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutFields, ATableWithoutTheFieldRefusesTheLayout) {
    const ColumnLayout layout = {defaultColumnSetting(QStringLiteral("subject")),
                                 defaultColumnSetting(QStringLiteral("NOSUCH"))};
    EXPECT_NO_THROW(checkLayoutFields({layout.first()}, {"ISSUEID", "SUBJECT"}, "Maindb.dbf"));
    EXPECT_EQ(failureOf([&] {
                  checkLayoutFields(layout, {"ISSUEID", "SUBJECT"}, "Maindb.dbf");
              }),
              "Exception: Maindb.dbf has no field NOSUCH");
}

TEST(LayoutFile, WritesAndReadsBackAFile) {
    TestFolder folder;
    const ColumnLayout layout = {fullySet()};
    writeLayoutFile(folder.path("maingrd.dat"), layout);
    EXPECT_EQ(readLayoutFile(folder.path("maingrd.dat")), layout);
    // The folder must hold just the layout, so writing may not leave a temporary file beside it.
    EXPECT_EQ(folder.entries(), QStringList{"maingrd.dat"});
}

TEST(LayoutFile, AFileTooLargeForALayoutIsNotRead) {
    TestFolder folder;
    // Apart from its length this is a valid layout: the semicolon turns the two megabytes of
    // filler into a comment line. The refusal therefore comes from the size and not from a parse
    // error.
    folder.write("maingrd.dat", kHead + "[Column1]\nField=A\n;" + QByteArray(2 * 1024 * 1024, 'x'));
    EXPECT_THROW(readLayoutFile(folder.path("maingrd.dat")), Exception);
}

TEST(LayoutFile, OnlyARegularFileOfAtMost1MbIsRead) {
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        TestFolder folder;
        const QString path = folder.path("subgrd.dat");
        const std::string name = QFile::encodeName(path).toStdString();
        ASSERT_TRUE(unreadable.make(name)) << unreadable.name;
        const std::string before = test::whatIsAt(name);
        EXPECT_EQ(failureOf([&] { readLayoutFile(path); }),
                  "Exception: " + name +
                      (unreadable.oversized ? " is larger than 1 MB" : unreadable.failure))
            << unreadable.name;
        // Its own type, so that the grids keep the file rather than replace it.
        EXPECT_THROW(readLayoutFile(path), store::RefusedSmallFile) << unreadable.name;
        EXPECT_EQ(test::whatIsAt(name), before) << unreadable.name;
    }
}

// A missing file is an error for the reader and does not count as an empty layout. Callers that
// can do without a layout have to allow for the exception.
TEST(LayoutFile, AMissingFileCannotBeRead) {
    TestFolder folder;
    EXPECT_THROW(readLayoutFile(folder.path("maingrd.dat")), Exception);
}

}  // namespace
}  // namespace quorvel::links
