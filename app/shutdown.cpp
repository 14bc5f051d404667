/*
 * Saves and closes down on two paths. A close event is caught by the event filter, which runs
 * closeMainWindow and then lets the event through. The Exit button runs exitProgram, which does
 * its own saving, sets exited_ and closes the window, so that the filter passes that event on
 * untouched.
 */
#include "app/shutdown.h"

#include "app/failure_report.h"
#include "app/session_state.h"
#include "app/tmainfrm.h"
#include "app/window_placement.h"
#include "browser/issue_browser.h"
#include "links/grid_setup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include <exception>

namespace quorvel::app {

Shutdown::Shutdown(Tmainfrm& window, browser::IssueBrowser& browser)
    : QObject(&window), window_(window), browser_(browser) {
    window_.installEventFilter(this);
    connect(window_.btn_exit, &QPushButton::clicked, this, &Shutdown::onExitClicked);
}

void Shutdown::saveWindowAndLayouts() {
    saveWindowPlacement(window_, window_.settingsFile());
    window_.gridSetup().saveLayouts();
}

void Shutdown::closeMainWindow() {
    saveWindowAndLayouts();
    saveSessionState(window_, browser_, window_.settingsFile());
    browser_.mainTable().Close();
    browser_.subTable().Close();
}

void Shutdown::exitProgram() {
    saveWindowAndLayouts();
    saveSessionState(window_, browser_, window_.settingsFile());
    engine::TDbfNtxTable& maindb = browser_.mainTable();
    if (maindb.Active()) {
        maindb.Refresh();
        maindb.Close();
    }
    // Set after the steps that may fail, so a failed Exit leaves a later close saving as usual,
    // and before close(), whose event reads it.
    exited_ = true;
    window_.close();
    // Ends the event loop even if another window is still open.
    QCoreApplication::quit();
}

void Shutdown::onExitClicked() {
    runReportingFailure(window_.desktopServices(), &window_, [this] { exitProgram(); });
}

bool Shutdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::Close || exited_) {
        return QObject::eventFilter(watched, event);
    }
    // The failure is reported here rather than thrown through the event
    // dispatch: the close must be refused, and the window stays open.
    if (!runReportingFailure(window_.desktopServices(), &window_, [this] { closeMainWindow(); })) {
        // A close event starts out accepted, so it must be ignored to keep the window open;
        // returning true keeps it from the window's own handler.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel::app
