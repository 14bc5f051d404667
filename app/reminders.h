#pragma once

#include "browser/due_reminders.h"
#include "engine/table/table_observer.h"

#include <QObject>

#include <memory>
#include <vector>

class Tmainfrm;
class Tremindersfrm;

namespace quorvel::app {

// When the main window's reminders window shows, and what choosing a row in
// it does. It shows by itself when start-up has reopened the last database
// and `[Settings] ShowReminders` is on, and after Open Database, each time
// only when a reminder of that database has come; Ctrl+R in the main window
// shows it at any time, also with nothing due. Every showing reads the
// reminders afresh; an opening refreshes it also while it is already open,
// so it never lists another database's issues. Enter or a double click on a
// row shows that issue in the main window and brings the main window forward.
//
// The main window keeps it as a member, so that it goes before the browser
// whose main table it watches.
class Reminders : public QObject, private engine::TableObserver {
    Q_OBJECT
  public:
    explicit Reminders(Tmainfrm& window);
    ~Reminders() override;

    Tremindersfrm& window() { return *reminders_; }

    // Start-up's step after reopening the last database. A failure to read
    // the reminders is told in an error box; the start-up goes on.
    void showAtStartup();
    // Ctrl+R: refreshed, in front and active.
    void showNow();
    // Reads the reminders of the open database into the window (none while
    // no database is open); gives whether any is due.
    bool refresh();

  private:
    void stateChanged(engine::TDbfTable& table) override;
    void afterOpenDatabase();
    void showIfDue();
    // The reminders of the open database read from its files (none while no
    // database is open).
    std::vector<browser::DueReminder> readDue();
    // Puts them in the window; gives whether any is due.
    bool show(std::vector<browser::DueReminder> due);

    Tmainfrm& main_;
    std::unique_ptr<Tremindersfrm> reminders_;
    // Openings of the main table seen, and the count at the last showing
    // that followed one: Open Database that was cancelled opens nothing.
    bool mainTableOpen_ = false;
    unsigned openings_ = 0;
    unsigned openingsShown_ = 0;
};

}  // namespace quorvel::app
