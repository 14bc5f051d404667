#pragma once

namespace quorvel::browser {

struct BrowserWidgets;
struct DueReminder;
class IssueBrowser;

// Shows the issue of a reminder in the main window's grids. For a main issue:
// its product is chosen as a click in the product list chooses it, and the
// issue becomes the main grid's current record with its detail lines and its
// sub-issues, as a click on it shows them. For a sub-issue: the same for its
// main issue, then the sub-issue becomes the sub grid's current record with
// its detail lines, the lower panel shown when it was hidden. A sub-issue
// whose main issue is gone is shown among all sub-issues (as "Show all
// sub-issues" lists them). The keyboard goes to the grid of the issue.
//
// A product that no list entry writes exactly so (its issues spelled in
// another letter case, or an empty product) is chosen by its own filter, since
// the filter's equality compares exactly. A record no longer shown under its
// product (changed or deleted since the reminders were read) is not made
// current; the product is still chosen. Does nothing while no database is open.
void goToReminder(IssueBrowser& browser, const BrowserWidgets& widgets,
                  const DueReminder& reminder);

}  // namespace quorvel::browser
