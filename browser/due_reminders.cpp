#include "browser/due_reminders.h"

#include "engine/table/access_mode.h"
#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// A character field's place in the record, looked up once before a pass.
struct CharField {
    int offset = 0;
    int width = 0;  // 0: not a character field, so never any text
    bool trim = false;

    // Its text, trimmed as the table trims, in place.
    std::string_view text(const unsigned char* record) const {
        if (width == 0) {
            return {};
        }
        const auto value = engine::decodeCharField(record + offset, width, trim);
        return value ? *value : std::string_view();
    }
};

CharField charField(const engine::TDbfTable& table, int field) {
    const engine::TDbfFieldDef& def = table.Fields(field);
    if (def.field_type != 'C') {
        return {};
    }
    return {def.Offset, def.len, table.TrimCType()};
}

// A date field's place in the record; a field that is not a date never has
// one, so that its bytes are never read as one.
struct DateField {
    int offset = -1;

    // Whether the field holds anything but blanks. Most records hold none,
    // told by one comparison before anything is decoded.
    bool set(const unsigned char* record) const {
        if (offset < 0) {
            return false;
        }
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, record + offset, sizeof bytes);
        return bytes != kEmptyDate;
    }

    std::optional<engine::DbfDate> date(const unsigned char* record) const {
        return set(record) ? engine::decodeDateField(record + offset) : std::nullopt;
    }

  private:
    static constexpr std::uint64_t kEmptyDate = 0x2020202020202020ull;
};

DateField dateField(const engine::TDbfTable& table, int field) {
    const engine::TDbfFieldDef& def = table.Fields(field);
    if (def.field_type != 'D' || def.len < 8) {
        return {};
    }
    return {def.Offset};
}

// The reminder of a record that is due on `today`: set, on or before today,
// and the issue not completed.
struct DueTest {
    DateField reminder;
    DateField completed;
    std::int64_t today = 0;

    std::optional<engine::DbfDate> operator()(const unsigned char* record) const {
        if (!reminder.set(record)) {
            return std::nullopt;
        }
        const std::optional<engine::DbfDate> date =
            engine::decodeDateField(record + reminder.offset);
        if (!date || engine::dayNumber(*date) > today || completed.date(record)) {
            return std::nullopt;
        }
        return date;
    }
};

// The ISSUEIDs that due sub-issues wait for, each with the sub-issues that
// want its product, and a test that tells nearly every main record that owns
// none of them by a few operations on its raw ISSUEID bytes, so that only the
// few others have their identifier trimmed, hashed and compared in full.
//
// The test is a bitmap of a cheap hash of the field's bytes as a main record
// holding the identifier has them: the text and blanks to the field's width.
// A record whose text is a waiting identifier either holds exactly those
// bytes, or has a NUL in its field (the text ends there), which the test
// lets through.
class WaitingOwners {
  public:
    explicit WaitingOwners(const CharField& mainIssueId)
        : field_(mainIssueId), bits_(kBits / 64, 0) {}

    bool empty() const { return subIssues_.empty(); }

    void add(std::string_view id, std::size_t subIssue) {
        const auto width = static_cast<std::size_t>(field_.width);
        if (id.size() <= width) {
            std::string bytes(id);
            bytes.resize(width, ' ');
            const std::uint32_t bit =
                rawHash(reinterpret_cast<const unsigned char*>(bytes.data())).hash;
            bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
        auto owner = subIssues_.find(id);
        if (owner == subIssues_.end()) {
            owner = subIssues_.emplace(std::string(id), std::vector<std::size_t>()).first;
        }
        owner->second.push_back(subIssue);
    }

    // Whether the main record may be the owner of a waiting sub-issue.
    bool mayOwn(const unsigned char* record) const {
        if (field_.width == 0) {
            return false;
        }
        const RawHash raw = rawHash(record + field_.offset);
        return raw.mayHoldNul || (bits_[raw.hash / 64] & (std::uint64_t{1} << (raw.hash % 64)));
    }

    // Hands the sub-issues waiting for `id` to `take` and forgets them: only
    // the first main issue with an ISSUEID is its sub-issues' owner.
    template <typename Take>
    void takeFor(std::string_view id, Take&& take) {
        const auto owner = subIssues_.find(id);
        if (owner == subIssues_.end()) {
            return;
        }
        for (const std::size_t subIssue : owner->second) {
            take(subIssue);
        }
        subIssues_.erase(owner);
    }

  private:
    static constexpr std::uint32_t kBits = 1u << 16;
    static constexpr std::uint64_t kBlanks = 0x2020202020202020ull;

    struct RawHash {
        std::uint32_t hash;
        bool mayHoldNul;
    };

    // From the first and the last eight bytes of the field, which together
    // are all its bytes up to a width of 16; a wider field is searched for a
    // NUL in full.
    RawHash rawHash(const unsigned char* bytes) const {
        const auto width = static_cast<std::size_t>(field_.width);
        std::uint64_t head = kBlanks;
        std::uint64_t tail = kBlanks;
        const std::size_t n = std::min<std::size_t>(width, sizeof head);
        std::memcpy(&head, bytes, n);
        std::memcpy(&tail, bytes + width - n, n);
        const auto hasZeroByte = [](std::uint64_t word) {
            return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
        };
        const bool nul = width > 2 * sizeof head ? std::memchr(bytes, 0, width) != nullptr
                                                 : hasZeroByte(head) || hasZeroByte(tail);
        const std::uint64_t mixed =
            (head * 0x9E3779B97F4A7C15ull) ^ ((tail + width) * 0xC2B2AE3D27D4EB4Full);
        return {static_cast<std::uint32_t>(mixed >> 48) % kBits, nul};
    }

    // Looks identifiers up by view, so a main record's is tested without a
    // copy.
    struct IdentifierHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const noexcept {
            return std::hash<std::string_view>{}(id);
        }
    };

    CharField field_;
    std::vector<std::uint64_t> bits_;
    std::unordered_map<std::string, std::vector<std::size_t>, IdentifierHash, std::equal_to<>>
        subIssues_;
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
    const CharField mainIssueId = charField(mainTable, mt::ISSUEID);
    WaitingOwners waiting(mainIssueId);
    if (subTable != nullptr) {
        const DueTest due{dateField(*subTable, st::REMINDERON), dateField(*subTable, st::COMPLETED),
                          todayNumber};
        const CharField issueId = charField(*subTable, st::ISSUEID);
        const CharField subId = charField(*subTable, st::SUBID);
        subTable->ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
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
    mainTable.ScanVisibleRecords([&](std::uint32_t recno, const unsigned char* record) {
        if (const std::optional<engine::DbfDate> date = due(record)) {
            DueReminder reminder = reminderOf(mainTable, recno, record, *date, mt::REMINDERON,
                                              mt::SUBJECT, mt::STATUS);
            reminder.mainRecord = recno;
            reminder.issueId = std::string(mainIssueId.text(record));
            reminder.product = std::string(product.text(record));
            reminders.push_back(std::move(reminder));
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
