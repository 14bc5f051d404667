#pragma once

#include <QApplication>

namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::app {

// The application object. Event handlers without a guard of their own leave
// their failures to it: a failure escaping a handler is shown in an error box
// (class name, ": ", message) and the event loop goes on, so the window stays
// usable after a failed command.
class QuorvelApplication : public QApplication {
    Q_OBJECT
  public:
    QuorvelApplication(int& argc, char** argv);

    // Where failures are reported; until set they are passed on unreported.
    void setFailureServices(widgets::DesktopServices* services) { services_ = services; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    widgets::DesktopServices* services_ = nullptr;
};

}  // namespace quorvel::app
