// Making a new issue database: what is made and kept, and that a folder is
// left as it was whenever the database cannot be made whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"
#include "store/new_database.h"
#include "tests/engine/dbf_test_support.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

namespace quorvel::store {
namespace {

namespace et = engine::test;
namespace fs = std::filesystem;

// A sub-issue table's place taken by something the command must keep as it is.
constexpr char kKeptBytes[] = "not even a table";

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Field names, types and widths of a table file, read by the engine.
std::vector<std::string> layoutOf(const std::string& path) {
    engine::TDbfNtxTable table("check");
    engine::configureProgramTable(table, "yyyy-MM-dd");
    table.SetDBFFileName(path);
    table.Open();
    std::vector<std::string> layout;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const auto& field = table.Fields(i);
        layout.push_back(field.Name + ":" + field.field_type + ":" + std::to_string(field.len));
    }
    EXPECT_EQ(table.RecordCount(), 0);
    table.Close();
    return layout;
}

template <std::size_t N>
std::vector<std::string> expectedLayout(const std::array<FieldDefinition, N>& fields) {
    std::vector<std::string> layout;
    for (const FieldDefinition& field : fields) {
        layout.push_back(std::string(field.name) + ":" + field.type + ":" +
                         std::to_string(field.width));
    }
    return layout;
}

struct MadeCase {
    const char* name;
    const char* existingSub;  // "" for a folder without one
    std::vector<std::string> created;
    std::vector<std::string> kept;
};

class NewDatabaseMade : public ::testing::TestWithParam<MadeCase> {};

TEST_P(NewDatabaseMade, MakesTheMissingTablesInTheirLayoutsAndKeepsASubIssueTable) {
    const MadeCase& c = GetParam();
    et::TempFolder folder;
    const std::string dir = folder.file("");
    if (*c.existingSub != '\0') {
        et::writeFile(folder.file(c.existingSub), kKeptBytes);
    }
    const NewIssueDatabase made = createIssueDatabase(dir);
    EXPECT_EQ(made.created, c.created);
    EXPECT_EQ(made.kept, c.kept);
    EXPECT_EQ(layoutOf(folder.file("Maindb.dbf")), expectedLayout(main_table::kFields));
    if (*c.existingSub != '\0') {
        EXPECT_EQ(et::readFile(folder.file(c.existingSub)), kKeptBytes);
        EXPECT_EQ(entries(dir), (std::vector<std::string>{"Maindb.dbf", c.existingSub}));
    } else {
        EXPECT_EQ(layoutOf(folder.file("Subdb.dbf")), expectedLayout(sub_table::kFields));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewDatabaseMade,
    ::testing::Values(MadeCase{"empty_folder", "", {"Maindb.dbf", "Subdb.dbf"}, {}},
                      MadeCase{"sub_table_there", "Subdb.dbf", {"Maindb.dbf"}, {"Subdb.dbf"}},
                      MadeCase{
                          "sub_table_in_capitals", "SUBDB.DBF", {"Maindb.dbf"}, {"SUBDB.DBF"}}),
    [](const ::testing::TestParamInfo<MadeCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> existing;  // files there before
    // The folder given and the failure's start; "<F>" stands for the
    // temporary folder.
    const char* folder;
    // Files may not grow beyond this many bytes (0: no limit): a full disk.
    rlim_t sizeLimit;
    const char* failureStart;
};

// The empty sub-issue table takes 579 bytes and the main table 835, so a
// limit between them fails the main table after the sub-issue table is made.
const RefusedCase kRefused[] = {
    {"main_table_there",
     {"maindb.dbf"},
     "<F>",
     0,
     "Exception: File \"<F>/maindb.dbf\" already exists"},
    {"main_table_there_beside_a_sub_table",
     {"MAINDB.DBF", "Subdb.dbf"},
     "<F>",
     0,
     "Exception: File \"<F>/MAINDB.DBF\" already exists"},
    {"no_folder", {}, "<F>/missing", 0, "Exception: Folder \"<F>/missing\" does not exist"},
    {"a_file_for_a_folder",
     {"plain"},
     "<F>/plain",
     0,
     "Exception: Folder \"<F>/plain\" does not exist"},
    {"disk_full_at_the_main_table", {}, "<F>", 700, "EDatabaseError: TDbfTable: File too large"},
    {"disk_full_at_the_sub_table", {}, "<F>", 100, "EDatabaseError: TDbfTable: File too large"},
    {"disk_full_beside_a_kept_sub_table",
     {"subdb.dbf"},
     "<F>",
     700,
     "EDatabaseError: TDbfTable: File too large"},
};

class NewDatabaseRefused : public ::testing::TestWithParam<RefusedCase> {};

std::string withFolder(std::string text, const std::string& folder) {
    const std::string placeholder = "<F>";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + folder.size())) {
        text.replace(at, placeholder.size(), folder);
    }
    return text;
}

TEST_P(NewDatabaseRefused, LeavesTheFolderAsItWas) {
    const RefusedCase& c = GetParam();
    et::TempFolder folder;
    const std::string dir = folder.file("");
    const std::string root = dir.substr(0, dir.size() - 1);
    for (const std::string& name : c.existing) {
        et::writeFile(folder.file(name), kKeptBytes);
    }
    const std::vector<std::string> before = entries(dir);
    std::string failure;
    {
        std::optional<test::FileSizeLimit> limit;
        if (c.sizeLimit != 0) {
            limit.emplace(c.sizeLimit);
        }
        failure = test::failureOf([&] { createIssueDatabase(withFolder(c.folder, root)); });
    }
    EXPECT_TRUE(failure.starts_with(withFolder(c.failureStart, root))) << failure;
    EXPECT_EQ(entries(dir), before);
    for (const std::string& name : c.existing) {
        EXPECT_EQ(et::readFile(folder.file(name)), kKeptBytes) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewDatabaseRefused, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quorvel::store
