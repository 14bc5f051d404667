#include "browser/due_reminders.h"

#include "engine/access_mode.h"
#include "engine/dbf_table.h"
#include "engine/program_table_settings.h"
#include "store/issue_schema.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// Looks identifiers up by view, so a main record's ISSUEID is tested without
// a copy.
struct IdentifierHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const noexcept {
        return std::hash<std::string_view>{}(id);
    }
};
using SubIssuesByOwner =
    std::unordered_map<std::string, std::vector<std::size_t>, IdentifierHash, std::equal_to<>>;

// Where a table keeps the fields the pass reads, by position, looked up once
// before its scan.
class FieldPlaces {
  public:
    explicit FieldPlaces(const engine::TDbfTable& table) : table_(table) {}

    // The byte offset of a date field; none when the field is not a date, so
    // that its bytes are never read as one.
    std::optional<int> dateOffset(int field) const {
        const engine::TDbfFieldDef& def = table_.Fields(field);
        if (def.field_type != 'D' || def.len < 8) {
            return std::nullopt;
        }
        return def.Offset;
    }

    // The text of a character field, trimmed as the table trims, in place.
    std::string_view charText(const unsigned char* record, int field) const {
        const engine::TDbfFieldDef& def = table_.Fields(field);
        if (def.field_type != 'C') {
            return {};
        }
        const auto text = engine::decodeCharField(record + def.Offset, def.len, table_.TrimCType());
        return text ? *text : std::string_view();
    }

  private:
    const engine::TDbfTable& table_;
};

std::optional<engine::DbfDate> dateIn(const unsigned char* record, std::optional<int> offset) {
    return offset ? engine::decodeDateField(record + *offset) : std::nullopt;
}

// The reminder of a record that is due on `today`: set, on or before today,
// and the issue not completed.
struct DueTest {
    std::optional<int> reminder;
    std::optional<int> completed;
    std::int64_t today = 0;

    std::optional<engine::DbfDate> operator()(const unsigned char* record) const {
        const std::optional<engine::DbfDate> date = dateIn(record, reminder);
        if (!date || engine::dayNumber(*date) > today || dateIn(record, completed)) {
            return std::nullopt;
        }
        return date;
    }
};

DueReminder reminderOf(const engine::TDbfTable& table, std::uint32_t recno,
                       const unsigned char* record, const engine::DbfDate& date, int reminderField,
                       int subjectField, int statusField) {
    DueReminder due;
    due.record = recno;
    due.reminder = date;
    due.reminderText = table.FieldTextOf(record, reminderField);
    due.subject = table.FieldTextOf(record, subjectField);
    due.status = table.FieldTextOf(record, statusField);
    return due;
}

}  // namespace

std::vector<DueReminder> dueReminders(engine::TDbfTable& mainTable, engine::TDbfTable* subTable,
                                      const engine::DbfDate& today) {
    const std::int64_t todayNumber = engine::dayNumber(today);

    // The sub-issues first, so that the one pass over the main table also
    // finds their main issues' products.
    std::vector<DueReminder> subIssues;
    SubIssuesByOwner waitingForProduct;
    if (subTable != nullptr) {
        const FieldPlaces places(*subTable);
        const DueTest due{places.dateOffset(st::REMINDERON), places.dateOffset(st::COMPLETED),
                          todayNumber};
        subTable->ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
            const std::optional<engine::DbfDate> date = due(record);
            if (!date) {
                return;
            }
            DueReminder reminder = reminderOf(*subTable, recno, record, *date, st::REMINDERON,
                                              st::SUBJECT, st::STATUS);
            reminder.subIssue = true;
            reminder.issueId = std::string(places.charText(record, st::ISSUEID));
            reminder.subId = std::string(places.charText(record, st::SUBID));
            waitingForProduct[reminder.issueId].push_back(subIssues.size());
            subIssues.push_back(std::move(reminder));
        });
    }

    std::vector<DueReminder> reminders;
    {
        const FieldPlaces places(mainTable);
        const DueTest due{places.dateOffset(mt::REMINDERON), places.dateOffset(mt::COMPLETED),
                          todayNumber};
        mainTable.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
            if (const std::optional<engine::DbfDate> date = due(record)) {
                DueReminder reminder = reminderOf(mainTable, recno, record, *date, mt::REMINDERON,
                                                  mt::SUBJECT, mt::STATUS);
                reminder.mainRecord = recno;
                reminder.issueId = std::string(places.charText(record, mt::ISSUEID));
                reminder.product = std::string(places.charText(record, mt::PRODUCT));
                reminders.push_back(std::move(reminder));
            }
            if (waitingForProduct.empty()) {
                return;
            }
            // A sub-issue belongs to the first main issue with its ISSUEID,
            // as the sub grid's filter compares it: exactly.
            const auto owner = waitingForProduct.find(places.charText(record, mt::ISSUEID));
            if (owner == waitingForProduct.end()) {
                return;
            }
            const std::string_view product = places.charText(record, mt::PRODUCT);
            for (const std::size_t index : owner->second) {
                subIssues[index].mainRecord = recno;
                subIssues[index].product = std::string(product);
            }
            waitingForProduct.erase(owner);
        });
    }

    reminders.insert(reminders.end(), std::make_move_iterator(subIssues.begin()),
                     std::make_move_iterator(subIssues.end()));
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const DueReminder& a, const DueReminder& b) {
                         return engine::dayNumber(a.reminder) < engine::dayNumber(b.reminder);
                     });
    return reminders;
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
