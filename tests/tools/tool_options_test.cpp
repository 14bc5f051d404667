#include "tools/tool_options.h"

#include <gtest/gtest.h>

#include "tools/usage_error.h"

namespace quorvel::tools {
namespace {

TEST(ToolOptions, ReadsEachCommandsForm) {
    ToolOptions list = parseToolArguments(
        {"list", "--codepage", "CP1251", "Maindb.dbf", "--filter=PRODUCT='Editor'", "--all"});
    EXPECT_EQ(list.command, ToolCommand::list);
    EXPECT_EQ(list.path, "Maindb.dbf");
    EXPECT_EQ(list.codePage, "CP1251");
    EXPECT_EQ(list.filter, "PRODUCT='Editor'");
    EXPECT_TRUE(list.all);

    ToolOptions info = parseToolArguments({"info", "t.dbf"});
    EXPECT_EQ(info.codePage, "CP1252");
    EXPECT_FALSE(info.tableName.has_value());
    EXPECT_FALSE(info.filter.has_value());

    ToolOptions set =
        parseToolArguments({"set", "t.dbf", "12", "SUBJECT=a=b", "DUE=", "--name", "maindb"});
    EXPECT_EQ(set.command, ToolCommand::set);
    EXPECT_EQ(set.recNo, 12);
    EXPECT_EQ(set.tableName, "maindb");
    ASSERT_EQ(set.assignments.size(), 2u);
    EXPECT_EQ(set.assignments[0], FieldAssignment("SUBJECT", "a=b"));
    EXPECT_EQ(set.assignments[1], FieldAssignment("DUE", ""));

    ToolOptions append = parseToolArguments({"append", "t.dbf", "--", "--X=1"});
    ASSERT_EQ(append.assignments.size(), 1u);
    EXPECT_EQ(append.assignments[0], FieldAssignment("--X", "1"));

    ToolOptions create =
        parseToolArguments({"create", "t.dbf", "--field", "name:c:10", "--field=PRICE:N:7:2"});
    ASSERT_EQ(create.fields.size(), 2u);
    EXPECT_EQ(create.fields[0].name, "NAME");
    EXPECT_EQ(create.fields[0].type, 'C');
    EXPECT_EQ(create.fields[1].length, 7);
    EXPECT_EQ(create.fields[1].decimals, 2);

    EXPECT_EQ(parseToolArguments({"delete", "t.dbf", "3"}).command, ToolCommand::remove);
    EXPECT_FALSE(set.shared);
    for (const char* command : {"append", "info", "list", "count"}) {
        EXPECT_TRUE(parseToolArguments({"--shared", command, "t.dbf"}).shared) << command;
    }
    EXPECT_TRUE(parseToolArguments({"delete", "t.dbf", "3", "--shared"}).shared);
    EXPECT_EQ(parseToolArguments({"new-database", "db"}).path, "db");
    EXPECT_EQ(parseToolArguments({"frobnicate", "--help"}).command, ToolCommand::help);
}

TEST(ToolOptions, RefusesWhatNoCommandTakes) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"t.dbf"},
        {"info"},
        {"info", "a.dbf", "b.dbf"},
        {"list", "t.dbf", "--filter"},
        {"list", "t.dbf", "--filter", "A", "--filter", "B"},
        {"list", "t.dbf", "--all=yes"},
        {"count", "t.dbf", "-x"},
        {"info", "t.dbf", "--all"},
        {"append", "t.dbf", "--filter", "A"},
        {"append", "t.dbf", "=x"},
        {"set", "t.dbf", "1"},
        {"set", "t.dbf", "-1", "A=1"},
        {"set", "t.dbf", "1x", "A=1"},
        {"delete", "t.dbf"},
        {"delete", "t.dbf", "1", "2"},
        {"create", "t.dbf"},
        {"create", "t.dbf", "--schema", "main", "--schema", "sub"},
        {"create", "t.dbf", "--schema", "Main"},
        {"create", "t.dbf", "--field", "A:C:1", "extra"},
        {"info", "t.dbf", "--schema", "main"},
        {"new-database"},
        {"new-database", "db", "--name", "x"},
        {"new-database", "db", "--shared"},
        {"create", "t.dbf", "--schema", "main", "--shared"},
        {"append", "t.dbf", "--shared=yes"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments) {
            shown += a + " ";
        }
        EXPECT_THROW(parseToolArguments(arguments), UsageError) << shown;
    }
}

TEST(FieldSpec, RefusesDefinitionsTheFormatCannotHold) {
    for (const char* text : {"A", "A:C", "A:C:1:0:0", ":C:5", "1A:C:5", "A-B:C:5",
                             "ELEVENCHARS:C:5", "A:CC:5", "A::5", "A:C:0", "A:C:65536", "A:N:256",
                             "A:C:x", "A:D:6", "A:L:2", "A:C:10:2", "A:N:5:5", "A:N:5:-1"}) {
        EXPECT_THROW(parseFieldSpec(text), UsageError) << text;
    }
}

TEST(FieldSpec, ReadsTheWidestAndSmallestDefinitions) {
    // These are the accepted neighbours of the refused cases above: 10 characters in a name
    // against 11, length 65535 against 65536, and 4 decimals in a length of 5 against 5.
    FieldSpec wide = parseFieldSpec("TENCHARS_X:C:65535");
    EXPECT_EQ(wide.name, "TENCHARS_X");
    EXPECT_EQ(wide.length, 65535);
    FieldSpec number = parseFieldSpec("n:n:5:4");
    EXPECT_EQ(number.type, 'N');
    EXPECT_EQ(number.decimals, 4);
    EXPECT_EQ(parseFieldSpec("D:D:8").length, 8);
    EXPECT_EQ(parseFieldSpec("L:L:1").length, 1);
}

}  // namespace
}  // namespace quorvel::tools
