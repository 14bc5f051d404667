#include "browser/issue_table_fields.h"
#include "engine/table/dbf_table.h"
#include "issue_tables_fixture.h"
#include "tests/support/failure_of.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace quorvel::browser {
namespace {

using Fields = std::vector<store::FieldDefinition>;

template <std::size_t N>
Fields fieldsOf(const std::array<store::FieldDefinition, N>& layout) {
    return Fields(layout.begin(), layout.end());
}

Fields mainFields() {
    return fieldsOf(store::main_table::kFields);
}

Fields subFields() {
    return fieldsOf(store::sub_table::kFields);
}

// A layout of the table with one change made to it.
Fields changed(Fields fields, const std::function<void(Fields&)>& change) {
    change(fields);
    return fields;
}

Fields without(Fields fields, int position) {
    fields.erase(fields.begin() + position);
    return fields;
}

struct FieldsCase {
    const char* name;
    bool mainTable;  // else the sub-issue table
    Fields tableFields;
    const char* failure;  // "" when the table is accepted
};

class IssueTableFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(IssueTableFieldsTest, NamesTheFileAndTheFirstFieldItLacks) {
    namespace mt = store::main_table;
    const FieldsCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = c.mainTable ? QStringLiteral("Maindb.dbf") : QStringLiteral("Subdb.dbf");
    const QString path = folder.path() + u'/' + file;
    testing::writeTable(path, c.tableFields, {});

    engine::TDbfNtxTable table("maindb");
    table.SetDBFFileName(QFile::encodeName(path).toStdString());
    table.Open();
    const std::span<const store::FieldDefinition> layout =
        c.mainTable ? std::span<const store::FieldDefinition>(mt::kFields)
                    : std::span<const store::FieldDefinition>(store::sub_table::kFields);
    EXPECT_EQ(test::failureOf([&] { checkIssueTableFields(table, layout, file); }), c.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, IssueTableFieldsTest,
    ::testing::Values(
        FieldsCase{"main_as_laid_out", true, mainFields(), ""},
        FieldsCase{"sub_as_laid_out", false, subFields(), ""},
        FieldsCase{"names_in_lower_case", true,
                   changed(mainFields(),
                           [](Fields& f) {
                               f[4].name = "subject";
                               f[24].name = "reminderon";
                           }),
                   ""},
        FieldsCase{"a_field_behind_the_last", true,
                   changed(mainFields(),
                           [](Fields& f) {
                               f.push_back({"NOTES", 'C', 40});
                           }),
                   ""},
        FieldsCase{"subject_missing", true, without(mainFields(), 4),
                   "Exception: Maindb.dbf has no field SUBJECT"},
        FieldsCase{"only_the_first_four_fields", true,
                   changed(mainFields(), [](Fields& f) { f.resize(4); }),
                   "Exception: Maindb.dbf has no field SUBJECT"},
        FieldsCase{"last_field_missing", true, without(mainFields(), 24),
                   "Exception: Maindb.dbf has no field REMINDERON"},
        FieldsCase{"subject_renamed", true,
                   changed(mainFields(), [](Fields& f) { f[4].name = "TITLE"; }),
                   "Exception: Maindb.dbf has no field SUBJECT"},
        FieldsCase{"subject_and_details_swapped", true,
                   changed(mainFields(), [](Fields& f) { std::swap(f[4], f[5]); }), ""},
        FieldsCase{"sub_status_missing", false, without(subFields(), 10),
                   "Exception: Subdb.dbf has no field STATUS"},
        FieldsCase{"details_and_subject_missing", true, without(without(mainFields(), 5), 4),
                   "Exception: Maindb.dbf has no field SUBJECT"},
        FieldsCase{
            "in_reverse_order_without_status", true,
            changed(without(mainFields(), 18), [](Fields& f) { std::reverse(f.begin(), f.end()); }),
            "Exception: Maindb.dbf has no field STATUS"},
        FieldsCase{"main_table_given_as_sub_table", false, mainFields(),
                   "Exception: Subdb.dbf has no field SUBID"},
        FieldsCase{"sub_table_given_as_main_table", true, subFields(),
                   "Exception: Maindb.dbf has no field PRODUCT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::browser
