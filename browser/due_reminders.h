#pragma once

// The reminders that have come, over a whole issue database: every main issue
// and sub-issue whose REMINDERON is today or earlier and that has no COMPLETED
// date, whatever product or main issue the grids show. Free of Qt, so that the
// benchmarks time the pass the window makes.

#include "engine/field_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// One issue whose reminder has come. Texts are the tables' bytes (their code
// page), without trailing blanks; dates as the tables' ShortDateFormat.
struct DueReminder {
    bool subIssue = false;
    // Its record in its own table.
    std::uint32_t record = 0;
    // The record of its main issue: itself for a main issue; for a sub-issue
    // the first main issue with its ISSUEID, 0 when there is none.
    std::uint32_t mainRecord = 0;
    engine::DbfDate reminder;
    std::string reminderText;
    std::string issueId;
    std::string subId;    // empty for a main issue
    std::string product;  // a sub-issue's is its main issue's
    std::string subject;
    std::string status;
};

// The reminders due on `today` over the visible records of the open main
// table and, when given, the open sub-issue table, oldest reminder first; on
// the same day main issues before sub-issues, each in file order. Each table
// is read once, in one pass of the engine's record scan, and only the fields
// a row needs are decoded, and only for the rows that are due. A field is
// taken by its position; a date field that is not of type D counts as empty.
std::vector<DueReminder> dueReminders(engine::TDbfTable& mainTable, engine::TDbfTable* subTable,
                                      const engine::DbfDate& today);

// The list both passes give: the due main issues, then the due sub-issues
// (each in file order) appended, all ordered oldest reminder first; on the
// same day the order they came in stays.
std::vector<DueReminder> inReminderOrder(std::vector<DueReminder> mainIssues,
                                         std::vector<DueReminder> subIssues);

// The same over the table files themselves: each is opened for reading only,
// sharing with every other opener (the program's own tables hold them
// exclusively), with every record that is not deleted visible, and closed
// again untouched. An empty `subTablePath` reads no sub-issues. Failures to
// open or read are raised as the engine's exceptions.
std::vector<DueReminder> dueRemindersInFiles(const std::string& mainTablePath,
                                             const std::string& subTablePath,
                                             const std::string& shortDateFormat,
                                             const engine::DbfDate& today);

}  // namespace quorvel::browser
