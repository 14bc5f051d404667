#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/engine/lagging_header_tables.h"

using namespace quorvel::engine;
using namespace quorvel::engine::test;

namespace {

std::string fixture(const std::string& name) {
    // QUORVEL_TEST_DATA has to be defined by the build as the folder that holds the sample tables.
    return std::string(QUORVEL_TEST_DATA) + "/" + name;
}

// Every visible record as "text|text|..." through GetEditText.
std::vector<std::string> rows(TDbfTable& table) {
    std::vector<std::string> out;
    // Empty fields still produce their separator, so a row of five fields has four bars:
    // "padded||||" is a name followed by four empty values.
    for (table.First(); !table.Eof(); table.Next()) {
        std::string row;
        for (int i = 0; i < table.FieldCount(); ++i) {
            row += (i ? "|" : "") + table.GetEditText(i);
        }
        out.push_back(row);
    }
    return out;
}

// A copy of a fixture in a temporary folder, opened as the program opens
// tables (the fixture itself is never written).
class FixtureTest : public ::testing::Test {
  protected:
    void open(const std::string& name) {
        std::filesystem::copy_file(fixture(name), dir.file(name));
        configureAsProgram(table, dir.file(name));
        table.Open();
    }
    // Members are destroyed in reverse order, so the table goes before the folder that contains
    // its file. Keep this order.
    TempFolder dir;
    TDbfNtxTable table{"maindb"};
};

// Returns whatever the command prints, or an empty string when it cannot be started. The exit
// status is dropped, so callers add 2>&1 to have error text appear in the comparison.
std::string runCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace

// Byte 12 of the second descriptor holds 16, which is also that field's offset in the record. The
// engine must not take these bytes for an extended type, and must compute offsets from the
// lengths: 1, 1 + 15 = 16, 16 + 8 = 24 and so on.
TEST_F(FixtureTest, ReadsPythonDbfTablesWhateverDescriptorBytesTwelveToFifteenHold) {
    open("python_dbf.dbf");
    const std::string bytes = readFile(fixture("python_dbf.dbf"));
    ASSERT_EQ(static_cast<unsigned char>(bytes[32 + 32 + 12]), 16u);  // the habit is there
    const int offsets[] = {1, 16, 24, 29, 37};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.Fields(i).Offset, offsets[i]);
        EXPECT_EQ(table.Fields(i).extend_type, dbftUndefined);
    }
    // The count covers every record in the file, while the walk shows three, so the two numbers
    // may differ.
    EXPECT_EQ(table.RecordCount(), 4u);
    EXPECT_EQ(rows(table),
              (std::vector<std::string>{"Editor crash|31/12/2009|42|12.50|True", "padded||||",
                                        "last|02/01/1999|-3|-1.75|False"}));
    table.SetRecNo(2);
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(table.IsFieldNull(i)) << i;
    }
}

TEST_F(FixtureTest, ReadsGdalTablesWithZeroDatesAndAsteriskNumbersAsEmpty) {
    open("gdal_ogr2ogr.dbf");
    EXPECT_EQ(static_cast<unsigned char>(readFile(fixture("gdal_ogr2ogr.dbf"))[29]), 0x57u);
    EXPECT_EQ(rows(table),
              (std::vector<std::string>{"Viewer|02/02/2010|5|3.25", "empty values|||"}));
    // The second record is the last one. Its date and numbers are filled with characters, not
    // blanks, yet must count as null as well as give empty text.
    table.Last();
    EXPECT_TRUE(table.IsFieldNull(1));
    EXPECT_TRUE(table.IsFieldNull(2));
    EXPECT_TRUE(table.IsFieldNull(3));
}

TEST_F(FixtureTest, ReadsLibreOfficeTablesWithATwoDigitHeaderYear) {
    const std::string bytes = readFile(fixture("libreoffice_calc.dbf"));
    // The assertions on raw bytes make sure that the sample still has the trait under test; a
    // regenerated file without it would otherwise pass and prove nothing.
    ASSERT_EQ(static_cast<unsigned char>(bytes[1]), 26u);  // 2026 stored as 26
    ASSERT_EQ(static_cast<unsigned char>(bytes[29]), 0u);
    open("libreoffice_calc.dbf");
    EXPECT_EQ(table.FieldCount(), 4);
    EXPECT_EQ(table.Fields(2).field_type, 'N');
    EXPECT_EQ(table.RecordCount(), 3u);
    EXPECT_EQ(rows(table), (std::vector<std::string>{"Editor|Open|12|31/12/2009", "Compiler||0|",
                                                     "Website|Closed|7|05/03/2026"}));
    // In this record the number prints as "0" and is a real value, whereas the blank text and date
    // fields are null.
    table.SetRecNo(2);
    EXPECT_TRUE(table.IsFieldNull(1));
    EXPECT_TRUE(table.IsFieldNull(3));
}

TEST(DbfreadInterop, TablesWrittenByTheEngineReadBackIdentically) {
    // A non-zero status means that Python or the module is not there, and the test is skipped
    // rather than failed.
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-dbfread is not installed";
    }
    TempFolder dir;
    const std::string path = dir.file("made.dbf");
    TDbfNtxTable table("maindb");
    configureAsProgram(table, path);
    table.DBFFieldDefs().Add("NAME", 'C', 12);
    table.DBFFieldDefs().Add("DUE", 'D', 8);
    table.DBFFieldDefs().Add("QTY", 'N', 6);
    table.DBFFieldDefs().Add("PRICE", 'N', 9, 2);
    table.DBFFieldDefs().Add("DONE", 'L', 1);
    table.CreateTable();
    table.Open();
    // The values cover a year below 1000, a leap day, the highest four-digit year, leading blanks,
    // negative numbers and empty fields. "3.5" goes into a field with two decimals, so it must
    // come back as 3.50.
    const std::vector<std::vector<std::string>> input = {
        {"first", "05/03/0987", "12", "3.5", "T"},
        {"to delete", "", "", "", ""},
        {"  lead", "29/02/2000", "-40", "-0.25", "F"},
        {"", "31/12/9999", "0", "0", ""},
    };
    for (const auto& values : input) {
        table.Append();
        for (int i = 0; i < 5; ++i)
            table.SetEditText(i, values[static_cast<size_t>(i)]);
        table.Post();
    }
    // Deleting only marks the record, and dbfread leaves marked records out, so three of the four
    // rows are expected.
    table.SetRecNo(2);
    table.Delete();
    table.Close();

    // None becomes an empty string, dates become ISO text, and floats get two decimals. QTY
    // arrives as an integer and prints as 0, PRICE as a float and prints as 0.00. Strict decoding
    // turns an undecodable byte into an error.
    const std::string script =
        "import dbfread, sys\n"
        "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
        "    v = ['' if x is None else x.isoformat() if hasattr(x, 'isoformat') else "
        "('%.2f' % x if isinstance(x, float) else str(x)) for x in r.values()]\n"
        "    print('|'.join(v))\n";
    writeFile(dir.file("dump.py"), script);
    const std::string dumped =
        runCommand("/usr/bin/python3 " + dir.file("dump.py") + " " + path + " 2>&1");
    EXPECT_EQ(dumped,
              "first|0987-03-05|12|3.50|True\n"
              "  lead|2000-02-29|-40|-0.25|False\n"
              "|9999-12-31|0|0.00|\n");
}

// dbfread reads the records up to the end-of-file marker or the end of the
// file, whatever the header counts; its header's count is what readers that
// trust the header (GDAL) go by. After an open for writing the two agree
// with the engine.
TEST(DbfreadInterop, AMendedHeaderCountsTheRecordsDbfreadReads) {
    if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-dbfread is not installed";
    }
    TempFolder dir;
    writeFile(dir.file("names.py"),
              "import dbfread, sys\n"
              "t = dbfread.DBF(sys.argv[1], raw=True)\n"
              "print(t.header.numrecords)\n"
              "for r in t:\n"
              "    print(r['NAME'].decode('ascii').rstrip())\n");
    for (const LaggingHeaderCase& c : kLaggingHeaderCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dbf");
        writeLaggingHeaderTable(path, c);
        TDbfNtxTable table("maindb");
        configureAsProgram(table, path);
        table.Open();
        std::string engine = std::to_string(table.RecordCount()) + "\n";
        for (table.First(); !table.Eof(); table.Next()) {
            engine += table.GetEditText(0) + "\n";
        }
        table.Close();
        EXPECT_EQ(engine, "3\nalpha\nbeta\ngamma\n");
        // A torn part with no marker before it is read by dbfread as one
        // more, short record; the header and the engine count whole records
        // only, and the torn bytes stay as they are.
        const bool dbfreadReadsTornPart = c.tornRecord && !c.endMarker;
        EXPECT_EQ(runCommand("/usr/bin/python3 " + dir.file("names.py") + " " + path + " 2>&1"),
                  engine + (dbfreadReadsTornPart ? "delta\n" : ""));
    }
}
