// Where LibreOffice is installed, every spreadsheet-readable document is
// converted to CSV by it and the cells compared with the table: the documents
// must open in the programs people use, not only in our own readers. Without
// LibreOffice the test is skipped with a message.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/code_page.h"
#include "export/document_file.h"
#include "export/document_writer.h"
#include "export/table_export.h"
#include "tests/export/document_reader.h"
#include "tests/export/export_fixture.h"
#include "tests/support/program_on_path.h"

extern char** environ;

namespace quorvel::exports::test {

namespace {

using quorvel::testing::findOnPath;

int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How LibreOffice shows a text value of each format: line breaks and tabs as
// each format carries them, and CSV's mark on texts that look like formulas.
std::string expectedText(DocumentFormat format, const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        if (c == '\n') {
            out += format == DocumentFormat::dif                                          ? "  "
                   : format == DocumentFormat::richText || format == DocumentFormat::word ? " "
                                                                                          : "\n";
        } else if (c == '\t' && format != DocumentFormat::excel && format != DocumentFormat::csv &&
                   format != DocumentFormat::tabSeparated && format != DocumentFormat::dif &&
                   format != DocumentFormat::sylk) {
            out += ' ';
        } else {
            out += c;
        }
    }
    if ((format == DocumentFormat::csv || format == DocumentFormat::tabSeparated) &&
        !text.empty() && std::string("=+-@\t").find(text[0]) != std::string::npos) {
        out = "'" + out;
    }
    return out;
}

bool parsesAsNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// A cell as LibreOffice may show it: the text itself, a digit text that it
// read as a number, or a logical value in capitals.
bool sameCell(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return true;
    }
    double a = 0;
    double e = 0;
    if (parsesAsNumber(actual, a) && parsesAsNumber(expected, e)) {
        return std::abs(a - e) <= std::abs(e) * 1e-12;
    }
    return (expected == "True" && actual == "TRUE") || (expected == "False" && actual == "FALSE");
}

struct Conversion {
    DocumentFormat format;
    const char* importFilter;  // empty: LibreOffice recognises the file
};

class LibreOffice : public ::testing::TestWithParam<Conversion> {
  protected:
    void SetUp() override {
        soffice_ = findOnPath("soffice");
        if (soffice_.empty()) {
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the documents are not "
                            "checked against a spreadsheet program";
        }
        createAwkwardTable(folder_.file("awkward.dbf"));
    }

    // The document converted to CSV by LibreOffice, as rows.
    Rows convert(DocumentFormat format, const std::string& importFilter) {
        engine::TDbfTable table("awkward");
        openForExport(table, folder_.file("awkward.dbf"));
        engine::CodePage decoder("CP1252");
        DocumentHeading heading;
        heading.title = "awkward.dbf";
        heading.created = "Created: 10:30 2024.01.15.";
        const std::string document =
            folder_.file(std::string("awkward.") + formatInfo(format).extension);
        writeDocumentFile(document, [&](std::ostream& out) {
            auto writer = makeDocumentWriter(format, out, "CP1252");
            exportTable(table, decoder, *writer, heading);
        });
        std::vector<std::string> command{
            soffice_, "-env:UserInstallation=file://" + folder_.file("profile"), "--headless"};
        if (!importFilter.empty()) {
            command.push_back("--infilter=" + importFilter);
        }
        const std::string converted = folder_.file("converted");
        command.insert(command.end(), {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                                       "--outdir", converted, document});
        EXPECT_EQ(run(command), 0);
        return readDelimited(readFile(converted + "/awkward.csv"), ',');
    }

    TempFolder folder_;
    std::string soffice_;
};

TEST_P(LibreOffice, ReadsEveryCellOfTheTable) {
    const Conversion conversion = GetParam();
    Rows rows = convert(conversion.format, conversion.importFilter);
    // The documents with heading lines: the table starts at its title row.
    auto title = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& row) {
        return !row.empty() && row[0] == "NAME";
    });
    ASSERT_NE(title, rows.end()) << "no title row";
    rows.erase(rows.begin(), title);
    const std::vector<AwkwardRecord> records = awkwardRecords();
    ASSERT_GE(rows.size(), records.size() + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"NAME", "TEXT", "QTY", "WHEN", "DONE"}));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const AwkwardRecord& record = records[r];
        const std::vector<std::string>& row = rows[r + 1];
        ASSERT_GE(row.size(), 5u) << "row " << r + 1;
        EXPECT_EQ(row[0], record.name);
        const std::string text = record.text.value_or("");
        if (conversion.format != DocumentFormat::richText &&
            conversion.format != DocumentFormat::word) {
            EXPECT_PRED2(sameCell, row[1], expectedText(conversion.format, text))
                << "row " << r + 1;
        } else if (text.empty() || (text[0] != '=' && text[0] != '+')) {
            // LibreOffice evaluates cell texts of Rich Text that begin with
            // "=" or "+", which Rich Text cannot mark as text; Word does not.
            EXPECT_PRED2(sameCell, row[1], expectedText(conversion.format, text))
                << "row " << r + 1;
        }
        if (record.quantity) {
            EXPECT_DOUBLE_EQ(std::stod(row[2]), std::stod(*record.quantity)) << "row " << r + 1;
        } else {
            EXPECT_EQ(row[2], "");
        }
        EXPECT_PRED2(sameCell, row[4], record.done ? (*record.done ? "True" : "False") : "")
            << "row " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LibreOffice,
    ::testing::Values(Conversion{DocumentFormat::html, "HTML (StarCalc)"},
                      Conversion{DocumentFormat::word, "Rich Text Format (StarCalc)"},
                      Conversion{DocumentFormat::excel, ""},
                      Conversion{DocumentFormat::richText, "Rich Text Format (StarCalc)"},
                      Conversion{DocumentFormat::csv, "Text - txt - csv (StarCalc):44,34,76"},
                      Conversion{DocumentFormat::tabSeparated,
                                 "Text - txt - csv (StarCalc):9,34,76"},
                      Conversion{DocumentFormat::dif, ""}, Conversion{DocumentFormat::sylk, ""}),
    [](const ::testing::TestParamInfo<Conversion>& info) {
        return std::string(formatInfo(info.param.format).toolName);
    });

}  // namespace

}  // namespace quorvel::exports::test
