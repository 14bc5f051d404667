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
// Neither has a guard of its own: a failure (a settings file that refuses the
// write) is shown as every unguarded failure is, the close is refused and the
// window stays open and usable. The session keys are written before the tables
// close, so a refused write never leaves the window open over closed tables.
class Shutdown : public QObject {
    Q_OBJECT
  public:
    // Watches `window`'s close event and handles its Exit button; a child of
    // the window.
    Shutdown(Tmainfrm& window, browser::IssueBrowser& browser);

    // The steps of Close; failures are raised.
    void closeMainWindow();
    // The steps of Exit; failures are raised. Ends the application.
    void exitProgram();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onExitClicked();
    void saveWindowAndLayouts();

    Tmainfrm& window_;
    browser::IssueBrowser& browser_;
    bool exited_ = false;
};

}  // namespace quorvel::app
