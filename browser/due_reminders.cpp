#include "browser/due_reminders.h"

#include "browser/reminder_fields.h"
#include "browser/waiting_owners.h"

#include "engine/table/access_mode.h"
#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;

using namespace reminder_fields;

std::vector<DueReminder> dueReminders(engine::TDbfTable& mainTable, engine::TDbfTable* subTable,
                                      const engine::DbfDate& today) {
    const std::int64_t todayNumber = engine::dayNumber(today);

    // The sub-issues first, so that the one pass over the main table also
    // finds their main issues' products.
    std::vector<DueReminder> subIssues;
    const CharField mainIssueId = charField(mainTable, mt::ISSUEID);
    WaitingOwners waiting(mainIssueId);
    if (subTable != nullptr) {
        const DueTest due{dateField(*subTable, st::REMINDERON), dateField(*subTable, st::COMPLETED),
                          todayNumber};
        const CharField issueId = charField(*subTable, st::ISSUEID);
        const CharField subId = charField(*subTable, st::SUBID);
        subTable->ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
            if (!due.mayBeDue(record)) {
                return;
            }
            const std::optional<engine::DbfDate> date = due(record);
            if (!date) {
                return;
            }
            DueReminder reminder = reminderOf(*subTable, recno, record, *date, st::REMINDERON,
                                              st::SUBJECT, st::STATUS);
            reminder.subIssue = true;
            reminder.issueId = std::string(issueId.text(record));
            reminder.subId = std::string(subId.text(record));
            waiting.add(reminder.issueId, subIssues.size());
            subIssues.push_back(std::move(reminder));
        });
    }

    std::vector<DueReminder> reminders;
    const DueTest due{dateField(mainTable, mt::REMINDERON), dateField(mainTable, mt::COMPLETED),
                      todayNumber};
    const CharField product = charField(mainTable, mt::PRODUCT);
    const auto takeIfDue = [&](std::uint32_t recno, const unsigned char* record) {
        if (const std::optional<engine::DbfDate> date = due(record)) {
            DueReminder reminder = reminderOf(mainTable, recno, record, *date, mt::REMINDERON,
                                              mt::SUBJECT, mt::STATUS);
            reminder.mainRecord = recno;
            reminder.issueId = std::string(mainIssueId.text(record));
            reminder.product = std::string(product.text(record));
            reminders.push_back(std::move(reminder));
        }
    };
    mainTable.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
        if (due.mayBeDue(record)) {
            takeIfDue(recno, record);
        }
        if (waiting.empty() || !waiting.mayOwn(record)) {
            return;
        }
        // A sub-issue belongs to the first main issue with its ISSUEID, as
        // the sub grid's filter compares it: exactly.
        waiting.takeFor(mainIssueId.text(record), [&](std::size_t subIssue) {
            subIssues[subIssue].mainRecord = recno;
            subIssues[subIssue].product = std::string(product.text(record));
        });
    });

    return inReminderOrder(std::move(reminders), std::move(subIssues));
}

std::vector<DueReminder> inReminderOrder(std::vector<DueReminder> mainIssues,
                                         std::vector<DueReminder> subIssues) {
    mainIssues.insert(mainIssues.end(), std::make_move_iterator(subIssues.begin()),
                      std::make_move_iterator(subIssues.end()));
    std::stable_sort(mainIssues.begin(), mainIssues.end(),
                     [](const DueReminder& a, const DueReminder& b) {
                         return engine::dayNumber(a.reminder) < engine::dayNumber(b.reminder);
                     });
    return mainIssues;
}

std::vector<DueReminder> dueRemindersInFiles(const std::string& mainTablePath,
                                             const std::string& subTablePath,
                                             const std::string& shortDateFormat,
                                             const engine::DbfDate& today) {
    const auto openForReading = [&](engine::TDbfTable& table, const std::string& path) {
        engine::configureProgramTable(table, shortDateFormat);
        // Reading only, beside the program's own exclusive openers of the
        // same files: a lock would be refused, and nothing here writes.
        table.SetAccessMode(engine::TAccessMode::kShareDenyNone);
        table.SetDBFFileName(path);
        table.Open();
    };
    engine::TDbfNtxTable mainTable("reminders");
    openForReading(mainTable, mainTablePath);
    std::optional<engine::TDbfNtxTable> subTable;
    if (!subTablePath.empty()) {
        openForReading(subTable.emplace("subreminders"), subTablePath);
    }
    return dueReminders(mainTable, subTable ? &*subTable : nullptr, today);
}

}  // namespace quorvel::browser
