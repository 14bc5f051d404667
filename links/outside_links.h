#pragma once

#include "links/update_check.h"
#include "widgets/failure_sink.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;
class QListWidget;
class QWidget;
class TAboutDlg;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::links {

// The main window's controls that lead outside the program.
struct LinkControls {
    QWidget* window = nullptr;  // parent of the about box and the error box
    QAbstractButton* btn_about = nullptr;
    QAbstractButton* web_btn = nullptr;
    QAbstractButton* emailbtn = nullptr;
    QAbstractButton* updatebtn = nullptr;
    QListWidget* serverlist = nullptr;  // the update servers, one line each
};

// The four ways the main window links the user to the outside world: "About"
// shows the about box, "Website" opens the product website, "Email" a new
// support e-mail and "Check for updates" starts the updater with one of the
// servers. None waits for the outside program. A failure in a handler goes to
// the report given, never through the event loop.
class OutsideLinks : public QObject {
    Q_OBJECT
  public:
    OutsideLinks(const LinkControls& controls, const store::SettingsFile& settings,
                 widgets::DesktopServices& services, QString versionText,
                 widgets::FailureSink report, QObject* parent = nullptr);

    void showAbout();
    void openWebsite();
    void sendEmail();
    void checkForUpdates();

    // The about box, a child of the window, created when first asked for and
    // then reused.
    TAboutDlg& aboutdlg();
    // For tests: where the random server choice comes from.
    void setRandomIndex(RandomIndex randomIndex) { randomIndex_ = std::move(randomIndex); }

  private:
    LinkControls controls_;
    const store::SettingsFile& settings_;
    widgets::DesktopServices& services_;
    QString versionText_;
    widgets::FailureSink report_;
    RandomIndex randomIndex_;
    TAboutDlg* aboutdlg_ = nullptr;
};

}  // namespace quorvel::links
