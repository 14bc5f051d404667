// A failure is one line "ClassName: message" on standard error, whatever
// bytes the message quotes from a broken file or from the command line.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/dbf_test_support.h"
#include "tools/tool_run.h"

namespace quorvel::tools {
namespace {

namespace et = engine::test;

// One table with a single field, the command run on it and the error text it must give.
struct FailureCase {
    // Becomes the last part of the test's name, so gtest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    std::string nameBytes;  // the table's one field name, as in the file
    char type;
    std::vector<std::string> arguments;  // "T" stands for the table's path
    std::string expected;                // "<T>" stands for the table's path
};

// Fills in the path, which is known only once the temporary folder exists. Only the first
// placeholder is replaced; a text without one, such as the filter message, comes back unchanged.
std::string withPath(std::string text, const std::string& path) {
    const size_t at = text.find("<T>");
    return at == std::string::npos ? text : text.replace(at, 3, path);
}

class FailureLineTest : public ::testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(FailureLineTest, IsOneVisibleLine) {
    const FailureCase& c = GetParam();
    et::TempFolder dir;
    const std::string path = dir.file("t.dbf");
    et::TableBytes table;
    const bool date = c.type == 'D';
    // The width matches the record below: 8 characters for a date, 4 for the other types.
    table.fields = {{c.nameBytes, c.type, date ? 8 : 4}};
    table.records = {et::record(date ? "20240101" : "abcd")};
    et::writeFile(path, table.build());
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments) {
        // Only an argument that is exactly "T" becomes the path; one that merely contains the
        // letter passes through.
        arguments.push_back(a == "T" ? path : a);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runTool(arguments, out, err), kExitFailure);
    // The whole error text is compared, so a raw line feed from the field name or a second line
    // would fail the test.
    EXPECT_EQ(err.str(), withPath(c.expected, path) + "\n");
}

// The first three tables are refused for their field type, whether the command is info, count or
// list. The last two have a known type, and the failure comes from the command line: a field name
// in the filter, or a value for a date field.
INSTANTIATE_TEST_SUITE_P(
    Messages, FailureLineTest,
    ::testing::Values(
        FailureCase{"line_feed_in_a_field_name",
                    std::string("NA\nME"),
                    'Q',
                    {"info", "T"},
                    "EDatabaseError: TDbfTable.HiddenInitFieldDefs: File \"<T>\": field "
                    "\"NA\\x0AME\" has the unknown type \"Q\""},
        FailureCase{"line_feed_as_type",
                    "NAME",
                    '\n',
                    {"count", "T"},
                    "EDatabaseError: TDbfTable.HiddenInitFieldDefs: File \"<T>\": field "
                    "\"NAME\" has the unknown type \"\\x0A\""},
        FailureCase{"nul_as_type",
                    "NAME",
                    '\0',
                    {"list", "T"},
                    "EDatabaseError: TDbfTable.HiddenInitFieldDefs: File \"<T>\": field "
                    "\"NAME\" has the unknown type \"\\x00\""},
        FailureCase{"line_feed_in_a_filter",
                    "NAME",
                    'C',
                    {"list", "T", "--filter", "[A\r\nB]='x'"},
                    "EDatabaseError: t: Field 'A\\x0D\\x0AB' not found"},
        FailureCase{"tab_in_a_value",
                    "DAY",
                    'D',
                    {"set", "T", "1", "DAY=1\t2"},
                    "EConvertError: '1\\x092' is not a valid date"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace quorvel::tools
