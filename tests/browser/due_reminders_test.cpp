// The pass over a whole database for the reminders that have come: how a
// sub-issue finds its main issue (exactly, the first one, whatever the padding
// of the field), which dates count, and that it reads beside the program's own
// exclusive openers without changing a byte.

#include "browser/due_reminders.h"
#include "browser/issue_table_settings.h"
#include "engine/table/dbf_table.h"
#include "issue_tables_fixture.h"
#include "table_file_patch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvel::browser {
namespace {

namespace mt = store::main_table;
namespace st = store::sub_table;
using testing::Record;

constexpr engine::DbfDate kToday{2024, 5, 10};

Record mainIssue(const std::string& id, const std::string& product,
                 const std::string& reminder = {}) {
    Record record{{mt::ISSUEID, id}, {mt::PRODUCT, product}, {mt::STATUS, "Open"}};
    if (!reminder.empty()) {
        record.emplace_back(mt::REMINDERON, reminder);
    }
    return record;
}

Record subIssue(const std::string& owner, const std::string& id, const std::string& reminder) {
    return {
        {st::ISSUEID, owner}, {st::SUBID, id}, {st::STATUS, "Open"}, {st::REMINDERON, reminder}};
}

class DueRemindersTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString mainPath() const { return folder_.path() + "/Maindb.dbf"; }
    QString subPath() const { return folder_.path() + "/Subdb.dbf"; }

    std::vector<DueReminder> read() const {
        return dueRemindersInFiles(mainPath().toStdString(), subPath().toStdString(),
                                   testing::kFixtureDateFormat, kToday);
    }

    QTemporaryDir folder_;
};

// The main issue a due sub-issue is given, by the ISSUEID of the sub-issue.
struct OwnerCase {
    const char* name;
    std::string subIssueOwner;
    std::string product;           // "" when it finds none
    std::uint32_t mainRecord = 0;  // 0 when it finds none
};

TEST_F(DueRemindersTest, ASubIssueFindsTheFirstMainIssueWithItsIdentifierExactly) {
    // Identifiers of every length up to the field's width, one that two main
    // issues share, and ones that differ only in letter case or blanks.
    testing::writeMainTable(mainPath(), {
                                            mainIssue("a", "One letter"),
                                            mainIssue("m1", "Editor"),
                                            mainIssue("M1", "Capital"),
                                            mainIssue("shared", "First"),
                                            mainIssue("shared", "Second"),
                                            mainIssue("m12345678901234", "Full width"),
                                            mainIssue("m1234567", "Eight"),
                                            mainIssue("m 1", "Inner blank"),
                                        });
    const OwnerCase cases[] = {
        {"one letter", "a", "One letter", 1},
        {"exact letter case", "m1", "Editor", 2},
        {"the other letter case", "M1", "Capital", 3},
        {"the first of two", "shared", "First", 4},
        {"the field's whole width", "m12345678901234", "Full width", 6},
        {"eight letters", "m1234567", "Eight", 7},
        {"a blank inside", "m 1", "Inner blank", 8},
        {"no such issue", "m2", "", 0},
        {"a longer one that begins alike", "m12", "", 0},
        {"no identifier", "", "", 0},
    };
    std::vector<Record> subs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        subs.push_back(subIssue(cases[i].subIssueOwner, "s" + std::to_string(i), "01/05/2024"));
    }
    testing::writeSubTable(subPath(), subs);

    const std::vector<DueReminder> due = read();
    ASSERT_EQ(due.size(), std::size(cases));
    for (std::size_t i = 0; i < due.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(due[i].subIssue);
        EXPECT_EQ(due[i].subId, "s" + std::to_string(i));
        EXPECT_EQ(due[i].record, i + 1);
        EXPECT_EQ(due[i].issueId, cases[i].subIssueOwner);
        EXPECT_EQ(due[i].product, cases[i].product);
        EXPECT_EQ(due[i].mainRecord, cases[i].mainRecord);
    }
}

TEST_F(DueRemindersTest, AMainIssueWhoseIdentifierEndsInANulStillOwnsItsSubIssues) {
    testing::writeMainTable(mainPath(), {mainIssue("m0", "Other"), mainIssue("m1", "Editor")});
    // "m1" and then NUL bytes, as some tools pad a field: the text ends at the
    // first NUL.
    testing::patchRecord(mainPath(), 2, store::fieldOffset(mt::kFields, mt::ISSUEID),
                         QByteArray("m1\0\0xyz", 7));
    testing::writeSubTable(subPath(), {subIssue("m1", "s1", "01/05/2024")});
    const std::vector<DueReminder> due = read();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].product, "Editor");
    EXPECT_EQ(due[0].mainRecord, 2u);
}

// What a REMINDERON or COMPLETED field holds, as raw bytes, and whether the
// issue is due.
struct DateCase {
    const char* id;
    QByteArray reminder;
    QByteArray completed;
    bool due;
};

TEST_F(DueRemindersTest, OnlyAReminderDateOnOrBeforeTodayOfAnIssueNotCompletedIsDue) {
    const DateCase cases[] = {
        {"today", "20240510", "        ", true},
        {"long ago", "19991231", "        ", true},
        {"tomorrow", "20240511", "        ", false},
        {"next January", "20250101", "        ", false},
        {"none", "        ", "        ", false},
        {"no date", "2024XX10", "        ", false},
        {"30 February", "20240230", "        ", false},
        {"completed", "20240501", "20240502", false},
        // A completion date that is no date counts as none.
        {"done on 99/13", "20240501", "20241399", true},
    };
    std::vector<Record> mains;
    for (const DateCase& c : cases) {
        mains.push_back(mainIssue(c.id, "Editor"));
    }
    testing::writeMainTable(mainPath(), mains);
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        testing::patchRecord(mainPath(), i + 1, store::fieldOffset(mt::kFields, mt::REMINDERON),
                             cases[i].reminder);
        testing::patchRecord(mainPath(), i + 1, store::fieldOffset(mt::kFields, mt::COMPLETED),
                             cases[i].completed);
    }
    testing::writeSubTable(subPath(), {});
    // The due ones, oldest reminder first (YYYYMMDD sorts as the dates do).
    std::vector<const DateCase*> due;
    for (const DateCase& c : cases) {
        if (c.due) {
            due.push_back(&c);
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DateCase* a, const DateCase* b) {
        return a->reminder < b->reminder;
    });
    std::vector<std::string> expected;
    for (const DateCase* c : due) {
        expected.push_back(c->id);
    }
    std::vector<std::string> listed;
    for (const DueReminder& reminder : read()) {
        listed.push_back(reminder.issueId);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(DueRemindersTest, ReadsBesideTheProgramsExclusiveOpenersAndChangesNothing) {
    testing::writeMainTable(mainPath(), {mainIssue("m1", "Editor", "01/05/2024")});
    testing::writeSubTable(subPath(), {subIssue("m1", "s1", "02/05/2024")});
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray mainBefore = bytesOf(mainPath());
    const QByteArray subBefore = bytesOf(subPath());
    std::vector<DueReminder> due;
    {
        engine::TDbfNtxTable maindb("maindb");
        engine::TDbfNtxTable subdb("subdb");
        for (auto [table, path] : {std::pair{&maindb, mainPath()}, std::pair{&subdb, subPath()}}) {
            configureIssueTable(*table, testing::kFixtureDateFormat);
            table->SetDBFFileName(path.toStdString());
            table->Open();
        }
        due = read();
        EXPECT_TRUE(maindb.Active());
        EXPECT_TRUE(subdb.Active());
    }
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].reminderText, "01/05/2024");
    EXPECT_EQ(due[1].reminderText, "02/05/2024");
    EXPECT_EQ(bytesOf(mainPath()), mainBefore);
    EXPECT_EQ(bytesOf(subPath()), subBefore);
}

}  // namespace
}  // namespace quorvel::browser
