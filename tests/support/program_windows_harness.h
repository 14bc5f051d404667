#pragma once

// The program's windows, made as at start-up, on a database in a temporary
// program folder, with the clock and the user of the editors' harness: for the
// tests of the editors' commands as the main window runs them.

#include "app/application_windows.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/editor_harness.h"
#include "tests/support/recording_desktop_services.h"

#include <QTemporaryDir>

#include <vector>

namespace quorvel::editors::testing {

class ProgramWindowsHarness {
  public:
    // Writes both tables into the program folder and makes the windows; the
    // database is not open yet.
    ProgramWindowsHarness(const std::vector<Record>& mainRecords,
                          const std::vector<Record>& subRecords)
        : folder(dir_.path() + "/") {
        browser::testing::writeMainTable(folder + "Maindb.dbf", mainRecords);
        browser::testing::writeSubTable(folder + "Subdb.dbf", subRecords);
        services.setNow(fixedNow());
        windows = app::createApplicationWindows(folder, services);
        windows.mainfrm->setLogOnName(QString::fromLatin1(kLogOnName));
    }

    ~ProgramWindowsHarness() {
        // The windows go before the services they use.
        windows = app::ApplicationWindows();
    }

    ProgramWindowsHarness(const ProgramWindowsHarness&) = delete;
    ProgramWindowsHarness& operator=(const ProgramWindowsHarness&) = delete;

    // Opens the tables written, as the main window reopens its database.
    void openDatabase() { window().issueBrowser().reopenDatabase(folder + "Maindb.dbf"); }

    Tmainfrm& window() { return *windows.mainfrm; }

  private:
    QTemporaryDir dir_;

  public:
    QString folder;  // the program folder, with its trailing "/"
    widgets::RecordingDesktopServices services;
    app::ApplicationWindows windows;
};

}  // namespace quorvel::editors::testing
