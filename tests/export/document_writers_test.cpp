// Every format is written from the awkward table and read back by the
// test's own reader: each value must come back as the format can carry it,
// in its row and column, and no value may add a row, a column or markup.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/code_page.h"
#include "engine/errors.h"
#include "export/document_file.h"
#include "export/document_writer.h"
#include "export/table_export.h"
#include "tests/export/document_reader.h"
#include "tests/export/export_fixture.h"

namespace quorvel::exports::test {

namespace {

// Column positions in the order createAwkwardTable adds the fields. expectedRows fills its cells
// by them, so they must change together with that table.
constexpr int kName = 0;
constexpr int kText = 1;
constexpr int kQuantity = 2;
constexpr int kWhen = 3;
constexpr int kDone = 4;
const char* const kCreated = "Created: 10:30 2024.01.15.";

// The search resumes behind the inserted text, so a replacement is never itself replaced. The text
// searched for must not be empty: it would be found at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string controlsToBlanks(std::string text, bool keepTabs = false) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < ' ' && !(keepTabs && c == '\t')) {
            c = ' ';
        }
    }
    return text;
}

std::string trimmedNumber(const std::string& typed) {
    char text[32];
    // Two decimals, as the QTY field is declared: "-3.25" stays "-3.25" and "0.00" does not shrink
    // to "0".
    std::snprintf(text, sizeof text, "%.2f", std::stod(typed));
    return text;
}

std::string dateText(const std::string& iso) {
    // Cuts by position, so the date must be "yyyy-MM-dd": "2024-05-02" gives "2024.05.02.".
    return iso.substr(0, 4) + "." + iso.substr(5, 2) + "." + iso.substr(8, 2) + ".";
}

// How a text value comes back from each format.
std::string expectedText(DocumentFormat format, const std::string& value, int width) {
    switch (format) {
        case DocumentFormat::html:
            return replaceAll(replaceAll(value, "\r\n", "\n"), "\t", " ");
        case DocumentFormat::word:
        case DocumentFormat::richText:
            return replaceAll(value, "\r\n", "\n");
        case DocumentFormat::excel:
            return replaceAll(value, "\r", "");
        case DocumentFormat::text: {
            std::string line = controlsToBlanks(value);
            // Characters, not bytes: the values outside ASCII are short.
            if (line.size() > static_cast<std::size_t>(width)) {
                line = line.substr(0, static_cast<std::size_t>(width) - 3) + "...";
            }
            return line.substr(0, line.find_last_not_of(' ') + 1);
        }
        case DocumentFormat::csv:
        case DocumentFormat::tabSeparated:
            return !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos
                       ? "'" + value
                       : value;
        case DocumentFormat::dif:
            return controlsToBlanks(value, /*keepTabs=*/true);
        case DocumentFormat::sylk:
            return replaceAll(value, "\r\n", "\n");
    }
    return value;
}

Rows expectedRows(DocumentFormat format) {
    Rows rows{{"NAME", "TEXT", "QTY", "WHEN", "DONE"}};
    for (const AwkwardRecord& r : awkwardRecords()) {
        // The cells start out empty, so a missing quantity needs no branch of its own below.
        std::vector<std::string> row(5);
        // 10 and 40 are the column widths of the fixed-width text document; the other formats
        // ignore them.
        row[kName] = expectedText(format, r.name, 10);
        row[kText] = r.text ? expectedText(format, *r.text, 40) : "";
        if (r.quantity) {
            if (format == DocumentFormat::excel) {
                char text[32];
                // The workbook holds a number, not its typed digits, so this repeats the %.15g of
                // readWorkbook: "12.50" is expected as "12.5" and "0.00" as "0".
                std::snprintf(text, sizeof text, "%.15g", std::stod(*r.quantity));
                row[kQuantity] = text;
            } else {
                row[kQuantity] = trimmedNumber(*r.quantity);
            }
        }
        row[kWhen] = r.when ? dateText(*r.when) : "";
        // A missing logical value must stay distinct from false: it gives an empty cell, not
        // "False".
        row[kDone] = r.done ? (*r.done ? "True" : "False") : "";
        rows.push_back(row);
    }
    return rows;
}

Rows readDocument(DocumentFormat format, const std::string& bytes) {
    switch (format) {
        case DocumentFormat::html:
            return readHtmlTable(bytes);
        case DocumentFormat::word:
        case DocumentFormat::richText:
            return readRtfTable(bytes);
        case DocumentFormat::excel: {
            std::vector<Sheet> sheets = readWorkbook(bytes);
            // readWorkbook gives no sheets for a broken structure, and front() of an empty vector
            // is undefined. Empty rows make the caller's row count check fail instead.
            return sheets.empty() ? Rows() : sheets.front().rows;
        }
        case DocumentFormat::text:
            return readFixedWidth(bytes);
        case DocumentFormat::csv:
            return readDelimited(bytes, ',');
        case DocumentFormat::tabSeparated:
            return readDelimited(bytes, '\t');
        case DocumentFormat::dif:
            return readDif(bytes);
        case DocumentFormat::sylk:
            return readSylk(bytes);
    }
    return {};
}

class DocumentWriters : public ::testing::TestWithParam<DocumentFormat> {
  protected:
    // Runs before each test, so every test has a folder and a table of its own.
    void SetUp() override { createAwkwardTable(folder_.file("awkward.dbf")); }

    // The document of the awkward table, written to a file as the program
    // writes it.
    std::string exportDocument(DocumentFormat format) {
        engine::TDbfTable table("awkward");
        openForExport(table, folder_.file("awkward.dbf"));
        // The same code page in which createAwkwardTable stores the text; another one would garble
        // the "accents" record.
        engine::CodePage decoder("CP1252");
        DocumentHeading heading;
        // Markup and an ampersand in the title make the heading subject to escaping too, not only
        // the cells.
        heading.title = "awkward.dbf <b>&";
        heading.created = kCreated;
        const std::string path = folder_.file(std::string("out.") + formatInfo(format).extension);
        writeDocumentFile(path, [&](std::ostream& out) {
            auto writer = makeDocumentWriter(format, out, "CP1252");
            exportTable(table, decoder, *writer, heading);
        });
        return readFile(path);
    }

    TempFolder folder_;
};

TEST_P(DocumentWriters, EveryValueComesBackInItsCell) {
    const DocumentFormat format = GetParam();
    const Rows rows = readDocument(format, exportDocument(format));
    const Rows expected = expectedRows(format);
    // Must stop the test on a mismatch, as the loop indexes rows by the expected count. Whole rows
    // are compared there, so a surplus column fails as well.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    }
}

TEST_P(DocumentWriters, HeadingLinesWhereTheFormatHasRoomForThem) {
    const DocumentFormat format = GetParam();
    const std::string document = exportDocument(format);
    const bool headed = format == DocumentFormat::html || format == DocumentFormat::word ||
                        format == DocumentFormat::richText || format == DocumentFormat::text;
    if (headed) {
        EXPECT_NE(document.find(kCreated), std::string::npos);
        // The number of entries in awkwardRecords; a record added there changes it. exportDocument
        // does not set a count in the heading itself.
        EXPECT_NE(document.find("Records: 14"), std::string::npos);
    }
    if (format == DocumentFormat::excel) {
        // The page header carries title and date; "&" is doubled there.
        EXPECT_NE(document.find("&Lawkward.dbf <b>&&&R" + std::string(kCreated)),
                  std::string::npos);
        EXPECT_NE(document.find("\x02&P"), std::string::npos) << "footer: the page number";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, DocumentWriters,
                         ::testing::Values(DocumentFormat::html, DocumentFormat::word,
                                           DocumentFormat::excel, DocumentFormat::text,
                                           DocumentFormat::richText, DocumentFormat::csv,
                                           DocumentFormat::tabSeparated, DocumentFormat::dif,
                                           DocumentFormat::sylk),
                         [](const ::testing::TestParamInfo<DocumentFormat>& info) {
                             // GoogleTest builds the test names from this, so each toolName must
                             // be unique and consist of letters, digits or underscores.
                             return std::string(formatInfo(info.param).toolName);
                         });

// Tests of one format each. They use TEST_F and pass the format themselves; GetParam must not be
// called in them, as there is no parameter.
class DocumentForms : public DocumentWriters {};

TEST_F(DocumentForms, HtmlDeclaresItsCharsetEscapesMarkupAndLinksOnlyWebAddresses) {
    const std::string html = exportDocument(DocumentFormat::html);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("<title>awkward.dbf &lt;b&gt;&amp;</title>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"https://example.org/?a=1&amp;b=2\">"), std::string::npos);
    // The "script2" record holds such an address: it may appear as text but not as a link target.
    EXPECT_EQ(html.find("href=\"javascript"), std::string::npos);
    // Colours: header row, table, alternate rows, page and links.
    for (const char* colour :
         {"bgcolor=\"#996633\"", "bgcolor=\"#CFFFFF\"", "<tr bgcolor=\"#FFFFFF\">",
          "link=\"#FF0000\"", "vlink=\"#00FFFF\"", "alink=\"#0000FF\"", "Arial,Helvetica"}) {
        EXPECT_NE(html.find(colour), std::string::npos) << colour;
    }
}

TEST_F(DocumentForms, RichTextIsAsciiWithItsSettings) {
    const std::string rtf = exportDocument(DocumentFormat::richText);
    EXPECT_EQ(rtf, exportDocument(DocumentFormat::word)) << "Word gets the Rich Text document";
    // 8364 is U+20AC in decimal; the "?" is what a reader without Unicode support shows instead.
    EXPECT_NE(rtf.find("\\u8364?"), std::string::npos) << "the euro sign";
    EXPECT_NE(rtf.find("\\{\\\\rtf1 \\\\par\\}"), std::string::npos);
    // \cellx gives the right edge of a cell, counted from the left of the row: at 140 twips a
    // character, widths of 10 and 40 end at 1400 and 7000. The two colours are the #CFFFFF and
    // #996633 of the HTML document.
    for (const char* setting : {"MS Sans Serif", "\\fs16", "\\cellx1400", "\\cellx7000",
                                "\\margt101", "\\margb101", "\\margl461", "\\margr562",
                                "\\red207\\green255\\blue255", "\\red153\\green102\\blue51"}) {
        EXPECT_NE(rtf.find(setting), std::string::npos) << setting;
    }
}

TEST_F(DocumentForms, CsvIsRfc4180WithAByteOrderMark) {
    const std::string csv = exportDocument(DocumentFormat::csv);
    bool bom = false;
    readDelimited(csv, ',', &bom);
    EXPECT_TRUE(bom);
    EXPECT_NE(csv.find("\"He said \"\"hi\"\", then; left\",12.50,"), std::string::npos);
    // Inside quotes the CR LF of the value is kept as it is, not reduced to a line feed.
    EXPECT_NE(csv.find("\"line one\r\nline two\""), std::string::npos);
}

TEST_F(DocumentForms, WorkbookLabelsAreCutToTheirLimit) {
    std::string longer(300, 'y');
    // Separate from folder_, where SetUp has already created the usual awkward table.
    TempFolder folder;
    createAwkwardTable(folder.file("t.dbf"),
                       {{"cut", longer, std::nullopt, std::nullopt, std::nullopt}});
    engine::TDbfTable table("t");
    openForExport(table, folder.file("t.dbf"));
    engine::CodePage decoder("CP1252");
    std::stringstream out;
    auto writer = makeDocumentWriter(DocumentFormat::excel, out, "CP1252");
    exportTable(table, decoder, *writer, DocumentHeading());
    const std::vector<Sheet> sheets = readWorkbook(out.str());
    ASSERT_EQ(sheets.size(), 1u);
    // The field holds 254 characters of the 300.
    EXPECT_EQ(sheets[0].rows.at(1).at(kText), std::string(254, 'y'));
}

TEST(ClipboardText, IsTabSeparatedWithoutByteOrderMark) {
    std::ostringstream out;
    auto writer = makeClipboardWriter(out);
    writer->begin({{"A", ValueKind::text, 5}, {"B", ValueKind::number, 5}}, DocumentHeading());
    ExportRecord record(2);
    record[0].null = false;
    record[0].text = "x\ty";
    record[1].null = false;
    // A negative number gets no apostrophe, although its text begins with "-".
    record[1].text = "-5";
    writer->writeRecord(record);
    writer->finish();
    // Comparing the whole output also shows that nothing precedes the title row. The tab inside
    // the value forces quotes, or it would start another column.
    EXPECT_EQ(out.str(), "A\tB\n\"x\ty\"\t-5\n");
}

TEST(WorkbookSheets, ALongExportGoesOnToFurtherSheetsEachWithItsTitleRow) {
    // A sheet has 16384 rows, one of them the title, which leaves 16383 for records. Two sheets
    // are filled and 7 records go on to a third, which has 8 rows with its title.
    constexpr std::size_t kRecords = 2 * 16383 + 7;
    std::stringstream out;
    auto writer = makeDocumentWriter(DocumentFormat::excel, out, "CP1252");
    DocumentHeading heading;
    // The count has to be announced before begin; the next test shows what happens to records
    // beyond it.
    heading.recordCount = kRecords;
    writer->begin({{"N", ValueKind::number, 6}}, heading);
    ExportRecord record(1);
    record[0].null = false;
    for (std::size_t i = 0; i < kRecords; ++i) {
        record[0].number = static_cast<double>(i);
        writer->writeRecord(record);
    }
    writer->finish();
    const std::vector<Sheet> sheets = readWorkbook(out.str());
    ASSERT_EQ(sheets.size(), 3u);
    // Runs on across the sheets, so a record lost or repeated where one sheet ends and the next
    // begins shifts every later number.
    std::size_t next = 0;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        EXPECT_EQ(sheets[s].name, "Sheet" + std::to_string(s + 1));
        ASSERT_FALSE(sheets[s].rows.empty());
        EXPECT_EQ(sheets[s].rows[0], std::vector<std::string>{"N"});
        EXPECT_EQ(sheets[s].dimensionRows, sheets[s].rows.size());
        EXPECT_LE(sheets[s].rows.size(), 16384u);
        for (std::size_t r = 1; r < sheets[s].rows.size(); ++r) {
            EXPECT_EQ(sheets[s].rows[r][0], std::to_string(next++));
        }
    }
    EXPECT_EQ(next, kRecords) << "every record, none twice";
    EXPECT_EQ(sheets[2].rows.size(), 8u);
}

TEST(WorkbookSheets, MoreRecordsThanAnnouncedAreRefusedNotDropped) {
    std::stringstream out;
    auto writer = makeDocumentWriter(DocumentFormat::excel, out, "CP1252");
    DocumentHeading heading;
    // One announced record calls for a single sheet. The 16383 records written below still fit
    // beside its title row, so they are accepted despite the count.
    heading.recordCount = 1;
    writer->begin({{"N", ValueKind::number, 6}}, heading);
    ExportRecord record(1);
    for (int i = 0; i < 16383; ++i) {
        writer->writeRecord(record);
    }
    // Record 16384 would need a second sheet, so it must raise an error rather than vanish from
    // the document.
    EXPECT_THROW(writer->writeRecord(record), quorvel::Exception);
}

}  // namespace

}  // namespace quorvel::exports::test
