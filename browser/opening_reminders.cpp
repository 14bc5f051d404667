#include "browser/opening_reminders.h"

#include "browser/distinct_field_texts.h"
#include "browser/reminder_fields.h"
#include "browser/waiting_owners.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define QUORVEL_MAPPED_MEMORY 1
#else
#define QUORVEL_MAPPED_MEMORY 0
#endif

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <utility>

namespace quorvel::browser {

namespace mt = store::main_table;
namespace st = store::sub_table;
using namespace reminder_fields;

namespace {

// What a pass over a table needs to have seen for its reminders to be those
// of every record that is not deleted: no filter, deleted records hidden,
// and every field it reads there. Anything else leaves the reminders to a
// pass of their own, which reports what is wrong with the table.
bool readsEveryUndeletedRecord(const engine::TDbfTable& table, int lastField) {
    return !table.Filtered() && table.SetDeleted() && table.FieldCount() > lastField;
}

// Room for `count` numbers of zero, taken from the system itself where it
// can be, so that it goes back to the system when freed: the summaries are a
// few megabytes an opening needs for a moment, which the allocator would
// otherwise keep.
class ZeroedNumbers {
  public:
    explicit ZeroedNumbers(std::size_t count) : bytes_(count * sizeof(std::uint32_t)) {
#if QUORVEL_MAPPED_MEMORY
        void* pages =
            ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED) {
            numbers_ = static_cast<std::uint32_t*>(pages);
            mapped_ = true;
            return;
        }
#endif
        numbers_ = new std::uint32_t[count]();
    }
    ~ZeroedNumbers() {
#if QUORVEL_MAPPED_MEMORY
        if (mapped_) {
            ::munmap(numbers_, bytes_);
            return;
        }
#endif
        delete[] numbers_;
    }
    ZeroedNumbers(const ZeroedNumbers&) = delete;
    ZeroedNumbers& operator=(const ZeroedNumbers&) = delete;

    std::uint32_t* get() const {
        return numbers_;
    }

  private:
    std::size_t bytes_;
    std::uint32_t* numbers_ = nullptr;
    bool mapped_ = false;
};

// Per main record, a 32-bit summary of its ISSUEID field's raw bytes (see
// RawHash): 0 for a record the pass did not hand over, kMayHoldNul for a field
// whose text may end early. Kept in blocks, so that it grows with the pass
// without copying.
class IdentifierSummaries {
  public:
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::uint32_t kMayHoldNul = 1;

    static std::uint32_t of(std::uint64_t hash) {
        const auto summary = static_cast<std::uint32_t>(hash >> 32);
        return summary <= kMayHoldNul ? summary + 2 : summary;
    }

    void clear() {
        starts_.clear();
        blocks_.clear();
    }

    void set(std::uint32_t recno, std::uint32_t summary) {
        const std::size_t at = recno - 1;
        const std::size_t block = at / kBlock;
        if (block >= blocks_.size()) [[unlikely]] {
            grow(block);
        }
        starts_[block][at % kBlock] = summary;
    }

    // Calls visit(recno, summary) for every record handed over, in file order.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t block = 0; block < blocks_.size(); ++block) {
            const std::uint32_t* summaries = starts_[block];
            for (std::size_t i = 0; i < kBlock; ++i) {
                if (summaries[i] != kNone &&
                    !visit(static_cast<std::uint32_t>(block * kBlock + i + 1), summaries[i])) {
                    return;
                }
            }
        }
    }

  private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;

    void grow(std::size_t block) {
        while (blocks_.size() <= block) {
            blocks_.push_back(std::make_unique<ZeroedNumbers>(kBlock));
            starts_.push_back(blocks_.back()->get());
        }
    }

    std::vector<std::unique_ptr<ZeroedNumbers>> blocks_;
    std::vector<std::uint32_t*> starts_;
};

// The summaries of the identifiers due sub-issues wait for: two bitmaps of
// different bits of them before the exact set, the first small enough to stay
// in the nearest cache, so that nearly every main record is passed over after
// one test of a bit.
class WantedSummaries {
  public:
    void add(std::uint32_t summary) {
        set(near_, summary >> (32 - kNearBits));
        set(far_, summary % (1u << kFarBits));
        exact_.insert(summary);
    }

    bool contains(std::uint32_t summary) const {
        return has(near_, summary >> (32 - kNearBits)) && has(far_, summary % (1u << kFarBits)) &&
               exact_.count(summary) != 0;
    }

  private:
    static constexpr unsigned kNearBits = 16;
    static constexpr unsigned kFarBits = 20;

    static void set(std::vector<std::uint64_t>& bits, std::uint32_t bit) {
        bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    static bool has(const std::vector<std::uint64_t>& bits, std::uint32_t bit) {
        return (bits[bit / 64] >> (bit % 64) & 1u) != 0;
    }

    std::vector<std::uint64_t> near_ = std::vector<std::uint64_t>((1u << kNearBits) / 64, 0);
    std::vector<std::uint64_t> far_ = std::vector<std::uint64_t>((1u << kFarBits) / 64, 0);
    std::unordered_set<std::uint32_t> exact_;
};

}  // namespace

// The main grid's pass: the due main issues, and each record's identifier
// summary, by which the owners of due sub-issues are found afterwards.
class OpeningReminders::MainPass : public VisibleRecordGatherer {
  public:
    explicit MainPass(std::int64_t today) : today_(today) {}

    void setAlongside(DistinctFieldTexts* alongside) { alongside_ = alongside; }

    void restart(const engine::TDbfTable& table) override {
        if (alongside_ != nullptr) {
            alongside_->restart(table);
        }
        table_ = nullptr;
        complete_ = false;
        reminders_.clear();
        summaries_.clear();
        try {
            if (!readsEveryUndeletedRecord(
                    table, std::max({mt::ISSUEID, mt::PRODUCT, mt::SUBJECT, mt::STATUS,
                                     mt::COMPLETED, mt::REMINDERON}))) {
                return;
            }
            due_ = {dateField(table, mt::REMINDERON), dateField(table, mt::COMPLETED), today_};
            issueId_ = charField(table, mt::ISSUEID);
            product_ = charField(table, mt::PRODUCT);
            table_ = &table;
        } catch (...) {
            // Left to the reminders' own pass.
        }
    }

    void add(std::uint32_t recno, const unsigned char* record) override {
        if (alongside_ != nullptr) {
            alongside_->add(recno, record);
        }
        if (table_ == nullptr) {
            return;
        }
        try {
            if (due_.mayBeDue(record)) {
                takeIfDue(recno, record);
            }
            if (issueId_.width > 0) {
                const RawHash raw =
                    rawHash(record + issueId_.offset, static_cast<std::size_t>(issueId_.width));
                summaries_.set(recno, raw.mayHoldNul ? IdentifierSummaries::kMayHoldNul
                                                     : IdentifierSummaries::of(raw.hash));
            }
        } catch (...) {
            // A record whose row cannot be made leaves the reminders to their
            // own pass, which tells the failure; the grid opens regardless.
            table_ = nullptr;
        }
    }

    void complete(std::uint64_t generation) override {
        if (alongside_ != nullptr) {
            alongside_->complete(generation);
        }
        complete_ = table_ != nullptr;
    }

    bool complete() const { return complete_; }
    void forget() {
        complete_ = false;
        reminders_.clear();
        summaries_.clear();
    }
    const CharField& issueId() const { return issueId_; }
    const CharField& product() const { return product_; }
    std::vector<DueReminder>& reminders() { return reminders_; }
    IdentifierSummaries& summaries() { return summaries_; }

  private:
    void takeIfDue(std::uint32_t recno, const unsigned char* record) {
        if (const std::optional<engine::DbfDate> date = due_(record)) {
            DueReminder reminder =
                reminderOf(*table_, recno, record, *date, mt::REMINDERON, mt::SUBJECT, mt::STATUS);
            reminder.mainRecord = recno;
            reminder.issueId = std::string(issueId_.text(record));
            reminder.product = std::string(product_.text(record));
            reminders_.push_back(std::move(reminder));
        }
    }

    DistinctFieldTexts* alongside_ = nullptr;
    std::int64_t today_;
    const engine::TDbfTable* table_ = nullptr;
    bool complete_ = false;
    DueTest due_;
    CharField issueId_;
    CharField product_;
    std::vector<DueReminder> reminders_;
    IdentifierSummaries summaries_;
};

// The sub grid's pass: the due sub-issues, their main issues still unknown.
class OpeningReminders::SubPass : public VisibleRecordGatherer {
  public:
    explicit SubPass(std::int64_t today) : today_(today) {}

    void restart(const engine::TDbfTable& table) override {
        table_ = nullptr;
        complete_ = false;
        reminders_.clear();
        try {
            if (!readsEveryUndeletedRecord(
                    table, std::max({st::ISSUEID, st::SUBID, st::SUBJECT, st::STATUS, st::COMPLETED,
                                     st::REMINDERON}))) {
                return;
            }
            due_ = {dateField(table, st::REMINDERON), dateField(table, st::COMPLETED), today_};
            issueId_ = charField(table, st::ISSUEID);
            subId_ = charField(table, st::SUBID);
            table_ = &table;
        } catch (...) {
            // Left to the reminders' own pass.
        }
    }

    void add(std::uint32_t recno, const unsigned char* record) override {
        if (table_ == nullptr) {
            return;
        }
        if (!due_.mayBeDue(record)) {
            return;
        }
        try {
            const std::optional<engine::DbfDate> date = due_(record);
            if (!date) {
                return;
            }
            DueReminder reminder =
                reminderOf(*table_, recno, record, *date, st::REMINDERON, st::SUBJECT, st::STATUS);
            reminder.subIssue = true;
            reminder.issueId = std::string(issueId_.text(record));
            reminder.subId = std::string(subId_.text(record));
            reminders_.push_back(std::move(reminder));
        } catch (...) {
            table_ = nullptr;
        }
    }

    void complete(std::uint64_t) override { complete_ = table_ != nullptr; }

    bool complete() const { return complete_; }
    void forget() {
        complete_ = false;
        reminders_.clear();
    }
    std::vector<DueReminder>& reminders() { return reminders_; }

  private:
    std::int64_t today_;
    const engine::TDbfTable* table_ = nullptr;
    bool complete_ = false;
    DueTest due_;
    CharField issueId_;
    CharField subId_;
    std::vector<DueReminder> reminders_;
};

OpeningReminders::OpeningReminders(const engine::DbfDate& today)
    : today_(today),
      main_(std::make_unique<MainPass>(engine::dayNumber(today))),
      sub_(std::make_unique<SubPass>(engine::dayNumber(today))) {}

OpeningReminders::~OpeningReminders() = default;

VisibleRecordGatherer& OpeningReminders::mainTableGatherer(DistinctFieldTexts* products) {
    main_->setAlongside(products);
    return *main_;
}

VisibleRecordGatherer& OpeningReminders::subTableGatherer() {
    return *sub_;
}

void OpeningReminders::finish(engine::TDbfTable& mainTable, bool withSubIssues) {
    try {
        finished_ = gathered(mainTable, withSubIssues);
    } catch (...) {
        // A main record that cannot be read again leaves the reminders to
        // their own pass, which tells the failure; the opening goes on.
        finished_.reset();
    }
    main_->forget();
    sub_->forget();
}

std::optional<std::vector<DueReminder>> OpeningReminders::gathered(engine::TDbfTable& mainTable,
                                                                   bool withSubIssues) {
    if (!main_->complete() || (withSubIssues && !sub_->complete())) {
        return std::nullopt;
    }
    std::vector<DueReminder> reminders = std::move(main_->reminders());
    std::vector<DueReminder> subIssues;
    if (withSubIssues) {
        subIssues = std::move(sub_->reminders());
    }

    // A sub-issue belongs to the first main issue with its ISSUEID, as the
    // sub grid's filter compares it: exactly. Only the main records whose
    // summary is one of a waiting identifier, or whose text may end early,
    // are read again and compared in full.
    const CharField& issueId = main_->issueId();
    WaitingOwners waiting(issueId);
    WantedSummaries wanted;
    for (std::size_t i = 0; i < subIssues.size(); ++i) {
        waiting.add(subIssues[i].issueId, i);
        if (const auto hash =
                rawHashOf(subIssues[i].issueId, static_cast<std::size_t>(issueId.width))) {
            wanted.add(IdentifierSummaries::of(*hash));
        }
    }
    if (!waiting.empty()) {
        const CharField& product = main_->product();
        std::string bytes;
        main_->summaries().forEach([&](std::uint32_t recno, std::uint32_t summary) {
            if (summary != IdentifierSummaries::kMayHoldNul && !wanted.contains(summary)) {
                return true;
            }
            if (!mainTable.ReadRecordBytes(recno, bytes)) {
                return true;
            }
            const auto* record = reinterpret_cast<const unsigned char*>(bytes.data());
            waiting.takeFor(issueId.text(record), [&](std::size_t subIssue) {
                subIssues[subIssue].mainRecord = recno;
                subIssues[subIssue].product = std::string(product.text(record));
            });
            return !waiting.empty();
        });
    }
    return inReminderOrder(std::move(reminders), std::move(subIssues));
}

}  // namespace quorvel::browser
