#pragma once

// The reminders that have come, taken from the passes an opening of a
// database makes anyway: the main grid's pass over the main table and the sub
// grid's over the sub-issue table, each of which reads every record that is
// not deleted while no filter is set. The same list, in the same order, as
// dueReminders gives over the same tables (see due_reminders.h), without a
// pass of its own.

#include "browser/due_reminders.h"
#include "browser/visible_record_gatherer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

class DistinctFieldTexts;

class OpeningReminders {
  public:
    // The reminders due on `today`.
    explicit OpeningReminders(const engine::DbfDate& today);
    ~OpeningReminders();
    OpeningReminders(const OpeningReminders&) = delete;
    OpeningReminders& operator=(const OpeningReminders&) = delete;

    const engine::DbfDate& today() const { return today_; }

    // What the main and the sub grid's pass hand over. The main table's
    // records go on to `products` as well (when given), the product list's
    // gatherer of the same pass, by a direct call.
    VisibleRecordGatherer& mainTableGatherer(DistinctFieldTexts* products = nullptr);
    VisibleRecordGatherer& subTableGatherer();

    // Once the passes are over: the reminders over `mainTable`, whose grid's
    // pass was gathered, and the sub-issue table when `withSubIssues`; none
    // when a pass was not made, did not end, or read fewer records than those
    // not deleted (a filter was set). The main table is read again only for
    // the few main issues that may own a due sub-issue; what the passes kept
    // for finding them is given up.
    void finish(engine::TDbfTable& mainTable, bool withSubIssues);
    // What finish() gave, once.
    std::optional<std::vector<DueReminder>> take() { return std::exchange(finished_, {}); }

  private:
    class MainPass;
    class SubPass;

    std::optional<std::vector<DueReminder>> gathered(engine::TDbfTable& mainTable,
                                                     bool withSubIssues);

    engine::DbfDate today_;
    std::unique_ptr<MainPass> main_;
    std::unique_ptr<SubPass> sub_;
    std::optional<std::vector<DueReminder>> finished_;
};

}  // namespace quorvel::browser
