#pragma once

#include <QObject>

namespace quorvel::browser {
class IssueBrowser;
}

class Tmainfrm;

namespace quorvel::app {

// The two ways of leaving the program, both saving the window placement, the
// column layouts and the session and closing the tables:
//  - Close: the window's close event (close box, system menu, keyboard);
//  - Exit: the "Exit" button, which leaves the sub-issue table to the end of
//    the program and ends the application; its close event then saves nothing
//    a second time.
//
// Each file is written once: the placement and the session keys replace the
// settings file together, and each column layout replaces its own file, so a
// kill never leaves old and new values mixed in one file. A write that fails (a
// full disk, a folder where the settings file belongs) keeps that file as it
// was; the other steps still run, the first failure is shown once, and the
// program ends all the same: a user who asked to leave is never kept in it.
class Shutdown : public QObject {
    Q_OBJECT
  public:
    // Watches `window`'s close event and handles its Exit button; a child of
    // the window.
    Shutdown(Tmainfrm& window, browser::IssueBrowser& browser);

    // The steps of Close. Never throws: a failure is shown.
    void closeMainWindow() noexcept;
    // The steps of Exit, then the window closes and the application ends.
    // Never throws: a failure is shown before the window closes.
    void exitProgram() noexcept;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Steps;
    void saveSettingsAndLayouts(Steps& steps);

    Tmainfrm& window_;
    browser::IssueBrowser& browser_;
    bool exited_ = false;
};

}  // namespace quorvel::app
