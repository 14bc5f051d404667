// The reminders an opening gathers from its grids' passes are those the
// reminders' own pass finds over the same tables, row for row and in the same
// order, whatever the owners' identifiers, dates and deleted records; and
// none at all when a pass did not read every record that is not deleted.

#include "browser/opening_reminders.h"
#include "browser/due_reminders.h"
#include "browser/issue_table_settings.h"
#include "engine/table/dbf_table.h"
#include "issue_tables_fixture.h"
#include "table_file_patch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvel::browser {
namespace {

namespace mt = store::main_table;
namespace st = store::sub_table;
using testing::Record;

constexpr engine::DbfDate kToday{2024, 5, 10};

Record mainIssue(const std::string& id, const std::string& product, const std::string& reminder,
                 const std::string& completed = {}) {
    Record record{{mt::ISSUEID, id},
                  {mt::PRODUCT, product},
                  {mt::STATUS, "Open"},
                  {mt::SUBJECT, "Subject of " + id}};
    if (!reminder.empty()) {
        record.emplace_back(mt::REMINDERON, reminder);
    }
    if (!completed.empty()) {
        record.emplace_back(mt::COMPLETED, completed);
    }
    return record;
}

Record subIssue(const std::string& owner, const std::string& id, const std::string& reminder,
                const std::string& completed = {}) {
    Record record{{st::ISSUEID, owner},
                  {st::SUBID, id},
                  {st::STATUS, "Closed"},
                  {st::SUBJECT, "Sub " + id},
                  {st::REMINDERON, reminder}};
    if (!completed.empty()) {
        record.emplace_back(st::COMPLETED, completed);
    }
    return record;
}

// How the grids' passes of an opening went.
struct PassCase {
    const char* name;
    const char* mainFilter;  // nullptr: none
    const char* subFilter;
    bool subPassEnded;
    bool withSubIssues;
    bool gathered;  // whether the opening gives its reminders
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class OpeningRemindersTest : public ::testing::TestWithParam<PassCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Owners of every kind: the first of two with one identifier, one
        // after a deleted one of the same identifier, one ending in NULs,
        // ones that differ only in letter case or in a blank, none at all.
        testing::writeMainTable(mainPath(),
                                {
                                    mainIssue("shared", "First", "02/05/2024"),
                                    mainIssue("shared", "Second", ""),
                                    mainIssue("gone", "Deleted", "01/05/2024"),
                                    mainIssue("gone", "Kept", ""),
                                    mainIssue("m1", "Editor", "10/05/2024"),
                                    mainIssue("M1", "Capital", "11/05/2024"),
                                    mainIssue("nul", "Padded", "01/01/2020", "02/01/2020"),
                                    mainIssue("m 1", "Blank", "03/05/2024"),
                                    mainIssue("m12345678901234", "Full width", "03/05/2024"),
                                });
        testing::patchRecord(mainPath(), 3, 0, "*");
        testing::patchRecord(mainPath(), 7, store::fieldOffset(mt::kFields, mt::ISSUEID),
                             QByteArray("nul\0\0xyz", 8));
        testing::writeSubTable(subPath(), {
                                              subIssue("shared", "s1", "02/05/2024"),
                                              subIssue("gone", "s2", "01/05/2024"),
                                              subIssue("m1", "s3", "03/05/2024"),
                                              subIssue("M1", "s4", "10/05/2024"),
                                              subIssue("nul", "s5", "01/05/2024"),
                                              subIssue("m 1", "s6", "01/05/2024"),
                                              subIssue("nobody", "s7", "02/05/2024"),
                                              subIssue("", "s8", "02/05/2024"),
                                              subIssue("m12345678901234", "s9", "09/05/2024"),
                                              subIssue("m123456789012345", "s10", "09/05/2024"),
                                              subIssue("shared", "s11", "09/05/2024", "09/05/2024"),
                                              subIssue("shared", "s12", "11/05/2024"),
                                              subIssue("shared", "s13", "01/05/2024"),
                                          });
        testing::patchRecord(subPath(), 13, 0, "*");
        for (auto [table, path] :
             {std::pair{&maindb_, mainPath()}, std::pair{&subdb_, subPath()}}) {
            configureIssueTable(*table, testing::kFixtureDateFormat);
            table->SetDBFFileName(path.toStdString());
            table->Open();
        }
    }

    QString mainPath() const { return folder_.path() + "/Maindb.dbf"; }
    QString subPath() const { return folder_.path() + "/Subdb.dbf"; }

    // A grid's pass over the table's visible records, as the model makes it.
    static void pass(engine::TDbfTable& table, VisibleRecordGatherer& gatherer, bool ends) {
        gatherer.restart(table);
        table.ScanVisibleRecords(
            [&](std::uint32_t recno, const unsigned char* record) { gatherer.add(recno, record); });
        if (ends) {
            gatherer.complete(table.VisibleSetGeneration());
        }
    }

    static void filter(engine::TDbfTable& table, const char* text) {
        if (text != nullptr) {
            table.SetFilter(text);
            table.SetFiltered(true);
        }
    }

    QTemporaryDir folder_;
    engine::TDbfNtxTable maindb_{"maindb"};
    engine::TDbfNtxTable subdb_{"subdb"};
};

TEST_P(OpeningRemindersTest, GatheredRemindersAreThoseOfTheirOwnPass) {
    const PassCase& c = GetParam();
    OpeningReminders opening(kToday);
    filter(maindb_, c.mainFilter);
    pass(maindb_, opening.mainTableGatherer(), true);
    filter(subdb_, c.subFilter);
    pass(subdb_, opening.subTableGatherer(), c.subPassEnded);
    opening.finish(maindb_, c.withSubIssues);
    const std::optional<std::vector<DueReminder>> gathered = opening.take();
    ASSERT_EQ(gathered.has_value(), c.gathered);
    if (!gathered) {
        return;
    }

    maindb_.SetFiltered(false);
    subdb_.SetFiltered(false);
    const std::vector<DueReminder> expected =
        dueReminders(maindb_, c.withSubIssues ? &subdb_ : nullptr, kToday);
    ASSERT_EQ(gathered->size(), expected.size());
    // Some of every kind, so that the comparison means something.
    ASSERT_GE(expected.size(), c.withSubIssues ? 12u : 4u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ", " + expected[i].issueId + " " +
                     expected[i].subId);
        const DueReminder& got = (*gathered)[i];
        EXPECT_EQ(got.subIssue, expected[i].subIssue);
        EXPECT_EQ(got.record, expected[i].record);
        EXPECT_EQ(got.mainRecord, expected[i].mainRecord);
        EXPECT_EQ(got.reminder, expected[i].reminder);
        EXPECT_EQ(got.reminderText, expected[i].reminderText);
        EXPECT_EQ(got.issueId, expected[i].issueId);
        EXPECT_EQ(got.subId, expected[i].subId);
        EXPECT_EQ(got.product, expected[i].product);
        EXPECT_EQ(got.subject, expected[i].subject);
        EXPECT_EQ(got.status, expected[i].status);
    }
    // What was gathered is given only once, and not made again.
    EXPECT_FALSE(opening.take().has_value());
    opening.finish(maindb_, c.withSubIssues);
    EXPECT_FALSE(opening.take().has_value());
}

const PassCase kPassCases[] = {
    {"both passes over every record", nullptr, nullptr, true, true, true},
    {"no sub-issue table", nullptr, nullptr, false, false, true},
    {"a filtered sub table read without its sub-issues", nullptr, "ISSUEID='START'", true, false,
     true},
    {"a filtered main table", "PRODUCT='Editor'", nullptr, true, true, false},
    {"a filtered sub table", nullptr, "ISSUEID='START'", true, true, false},
    {"a sub pass that did not end", nullptr, nullptr, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Opening, OpeningRemindersTest, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace quorvel::browser
