#include "store/issue_schema.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::store {
namespace {

TEST(IssueSchema, MainTableFieldsStandAtTheirOffsets) {
    using namespace main_table;
    const std::pair<Field, int> offsets[] = {
        {ISSUEID, 1},      {PRODUCT, 16},    {SUBJECT, 91},     {DETAILS, 171},
        {REPORTEDON, 431}, {DUE, 539},       {ATTACHMENT, 573}, {STATUS, 748},
        {COMPLETED, 768},  {CREATEDBY, 784}, {MODIFIEDBY, 842}, {REMINDERON, 892},
    };
    for (const auto& [field, offset] : offsets) {
        EXPECT_EQ(fieldOffset(kFields, field), offset) << kFields[field].name;
    }
    EXPECT_EQ(std::string(kFields[STATUS].name), "STATUS");
    EXPECT_EQ(kFields[REMINDERON].type, 'D');
}

TEST(IssueSchema, SubTableFieldsStandAtTheirOffsets) {
    using namespace sub_table;
    const std::pair<Field, int> offsets[] = {
        {ISSUEID, 1},      {SUBID, 16},   {SUBJECT, 31},    {DETAILS, 111},    {DUE, 381},
        {ATTACHMENT, 405}, {STATUS, 555}, {CREATEDON, 583}, {MODIFIEDBY, 649}, {REMINDERON, 699},
    };
    for (const auto& [field, offset] : offsets) {
        EXPECT_EQ(fieldOffset(kFields, field), offset) << kFields[field].name;
    }
}

TEST(IssueSchema, FieldNamesAreShortUpperCaseDbaseNames) {
    // The lambda is generic because the field lists may differ in length and so in array type.
    auto check = [](const auto& fields) {
        for (const FieldDefinition& f : fields) {
            const std::string name = f.name;
            // dBase allows at most ten characters in a field name and stores a date as eight
            // digits.
            EXPECT_LE(name.size(), 10u) << name;
            EXPECT_TRUE(f.type == 'C' || f.type == 'D') << name;
            EXPECT_TRUE(f.type != 'D' || f.width == 8) << name;
            for (const char c : name) {
                EXPECT_TRUE(c >= 'A' && c <= 'Z') << name;
            }
        }
    };
    check(main_table::kFields);
    check(sub_table::kFields);
    check(status_table::kFields);
    EXPECT_EQ(status_table::kFields[status_table::COLOR].width, 21);
    EXPECT_EQ(table_settings::kAccessMode, 18);
}

}  // namespace
}  // namespace quorvel::store
