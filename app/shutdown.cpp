#include "app/shutdown.h"

#include "app/session_state.h"
#include "app/tmainfrm.h"
#include "app/window_placement.h"
#include "browser/issue_browser.h"
#include "links/grid_setup.h"
#include "store/settings_file.h"
#include "widgets/failure_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <exception>
#include <utility>

namespace quorvel::app {

// Runs the steps of leaving one after the other, each also when one before it
// failed, since the user leaves either way: whatever can still be saved is
// saved and the tables close. Keeps the first failure to tell it once.
class Shutdown::Steps {
  public:
    template <typename Step>
    void run(Step&& step) noexcept {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            if (!firstFailure_) {
                firstFailure_ = std::current_exception();
            }
        }
    }

    void reportFirstFailure(widgets::DesktopServices& services, QWidget* parent) const noexcept {
        if (!firstFailure_) {
            return;
        }
        try {
            std::rethrow_exception(firstFailure_);
        } catch (...) {
            widgets::reportCurrentFailure(services, parent);
        }
    }

  private:
    std::exception_ptr firstFailure_;
};

Shutdown::Shutdown(Tmainfrm& window, browser::IssueBrowser& browser)
    : QObject(&window), window_(window), browser_(browser) {
    window_.installEventFilter(this);
    connect(window_.btn_exit, &QPushButton::clicked, this, &Shutdown::exitProgram);
}

void Shutdown::saveSettingsAndLayouts(Steps& steps) {
    store::SettingsFile& settings = window_.settingsFile();
    // The placement and the session go into the settings file together, in
    // one replacement; the layouts are files of their own in between, as the
    // order of leaving has them. The session is taken before the tables close,
    // which leaves the filter it records as it was.
    store::SettingsFile::Batch batch(settings);
    steps.run([&] { saveWindowPlacement(window_, settings); });
    steps.run([&] { window_.gridSetup().saveLayouts(); });
    steps.run([&] { saveSessionState(window_, browser_, settings); });
    steps.run([&] { batch.commit(); });
}

void Shutdown::closeMainWindow() noexcept {
    Steps steps;
    saveSettingsAndLayouts(steps);
    steps.run([&] { browser_.mainTable().Close(); });
    steps.run([&] { browser_.subTable().Close(); });
    steps.reportFirstFailure(window_.desktopServices(), &window_);
}

void Shutdown::exitProgram() noexcept {
    Steps steps;
    saveSettingsAndLayouts(steps);
    engine::TDbfNtxTable& maindb = browser_.mainTable();
    if (maindb.Active()) {
        steps.run([&] { maindb.Refresh(); });
        steps.run([&] { maindb.Close(); });
    }
    // Told over the window, before it goes.
    steps.reportFirstFailure(window_.desktopServices(), &window_);
    exited_ = true;
    window_.close();
    QCoreApplication::quit();
}

bool Shutdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close && !exited_) {
        closeMainWindow();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel::app
