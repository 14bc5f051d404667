#pragma once

#include "browser/browser_widgets.h"
#include "translation/tlangmanager.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolButton;
class TDataSetExport;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}
class Tmainissuefrm;
class Tsubissuefrm;
class Tsettingfrm;
namespace quorvel::editors {
using ::Tmainissuefrm;
using ::Tsubissuefrm;
}  // namespace quorvel::editors
namespace quorvel::settings {
using ::Tsettingfrm;
}  // namespace quorvel::settings
namespace quorvel::browser {
class FindBar;
class IssueBrowser;
}  // namespace quorvel::browser
namespace quorvel::links {
class GridSetup;
class OutsideLinks;
}  // namespace quorvel::links

namespace quorvel::app {
class ButtonBar;
class Reminders;
}  // namespace quorvel::app

// The main window's frame: every panel, control and menu entry, named as the
// rest of the program (and the language files) know them, in the state they
// have before the start-up sequence runs. The controls the issue browser
// drives are declared in BrowserWidgets, a base of this class, and handed to
// the browser as they are; the others below. The browser, session and link
// code drive these controls; this class owns only the layout and the objects
// that every part shares (settings file, desktop services, program folder,
// log-on name).
class Tmainfrm : public QMainWindow, public quorvel::browser::BrowserWidgets {
    Q_OBJECT
    // Published so that a language file translates it ("messages.Strings").
    Q_PROPERTY(QStringList messages MEMBER messages)
  public:
    // The start-up work run at the end of the window's creation, right after
    // the settings-file object exists. A failure that escapes it is reported
    // in an error box and the window opens all the same.
    using StartupSequence = std::function<void(Tmainfrm&)>;

    Tmainfrm(const QString& programFolder, quorvel::widgets::DesktopServices& services,
             StartupSequence startupSequence = {}, QWidget* parent = nullptr);
    ~Tmainfrm() override;

    const QString& programFolder() const { return programFolder_; }
    quorvel::store::SettingsFile& settingsFile() { return *settingsFile_; }
    quorvel::widgets::DesktopServices& desktopServices() { return services_; }

    // Empty until the start-up sequence reads it; then held for the run.
    const QString& logOnName() const { return logOnName_; }
    void setLogOnName(const QString& name) { logOnName_ = name; }

    static QString versionText();

    // The dialogs created after this window; the Settings button shows the
    // settings dialog, and the detail lines read the editors' captions.
    void attachDialogs(quorvel::editors::Tmainissuefrm* mainIssueEditor,
                       quorvel::editors::Tsubissuefrm* subIssueEditor,
                       quorvel::settings::Tsettingfrm* settingsDialog);
    quorvel::editors::Tmainissuefrm* mainIssueEditor() const { return mainIssueEditor_; }
    quorvel::editors::Tsubissuefrm* subIssueEditor() const { return subIssueEditor_; }
    quorvel::settings::Tsettingfrm* settingsDialog() const { return settingsDialog_; }

    // The behaviour of the grids, product list and filter panel: it owns the
    // tables maindb and subdb of the open database.
    quorvel::browser::IssueBrowser& issueBrowser() { return *browser_; }
    // "Table Setup" and the column layouts of both grids.
    quorvel::links::GridSetup& gridSetup() { return *gridSetup_; }
    // About, Website, Email and "Check for updates", with the about box.
    quorvel::links::OutsideLinks& outsideLinks() { return *outsideLinks_; }
    // The reminders window and when it shows; Ctrl+R shows it at any time.
    quorvel::app::Reminders& reminders() { return *reminders_; }

    // The lower panel and its splitter handle are shown and hidden together.
    bool lowerPanelShown() const;
    void setLowerPanelShown(bool shown);
    int lowerPanelHeight() const;
    void setLowerPanelHeight(int height);
    int leftPanelWidth() const;
    void setLeftPanelWidth(int width);

    // Button bar
    quorvel::app::ButtonBar* btn_panel;
    QPushButton* btn_settings;
    QPushButton* btn_about;
    QPushButton* web_btn;
    QPushButton* emailbtn;
    QPushButton* btn_exit;

    QSplitter* leftsplitter;

    // Left panel
    QWidget* leftpanel;
    QGroupBox* productsgroup;
    QGroupBox* updategroup;
    QPushButton* updatebtn;
    QListWidget* serverlist;  // hidden: the update servers

    QSplitter* splitter;  // between the centre and the lower panel

    // Centre panel
    QWidget* mainpanel;
    QGroupBox* maingroup;
    // The quick search over the main grid, shown by Ctrl+F.
    quorvel::browser::FindBar* findbar;
    QWidget* filterpanel;
    QLabel* fieldlbl;
    QLabel* valuelbl;

    // Lower panel
    QGroupBox* subgroup;

    QStatusBar* sb_panel;  // its panels: statusPanel() with a browser::StatusPanel

    // The export components of the two grids, run by their "Export" entries.
    TDataSetExport* mainexport = nullptr;
    TDataSetExport* subexport = nullptr;

    // Message texts of the window, kept here so that they are translated with
    // the window's other texts. Line 0 is the start-up sequence's message for
    // a last used database that is gone; lines 1 to 4 are the sentences of the
    // Delete question (app/window_messages.h).
    QStringList messages;

    // The window's translation manager: the languages folder and the current
    // language, set by the start-up sequence and the settings dialog; every
    // change translates the four windows. The window's own translator is
    // attached when its controls exist.
    quorvel::translation::TLangManager lngmanager;

  private:
    void buildButtonBar();
    void buildLeftPanel();
    void buildMainPanel();
    void buildSubPanel();
    void buildStatusBar();
    void buildContextMenus();
    void runStartupSequence(const StartupSequence& startupSequence);
    void createIssueBrowser();
    void createExports();
    void createLinks();
    void createReminders();
    void connectKeys();

    QString programFolder_;
    quorvel::widgets::DesktopServices& services_;
    std::unique_ptr<quorvel::store::SettingsFile> settingsFile_;
    QString logOnName_;
    quorvel::editors::Tmainissuefrm* mainIssueEditor_ = nullptr;
    quorvel::editors::Tsubissuefrm* subIssueEditor_ = nullptr;
    quorvel::settings::Tsettingfrm* settingsDialog_ = nullptr;
    std::unique_ptr<quorvel::browser::IssueBrowser> browser_;
    std::unique_ptr<quorvel::links::GridSetup> gridSetup_;
    quorvel::links::OutsideLinks* outsideLinks_ = nullptr;
    // Last, so that it goes first: it watches the browser's main table.
    std::unique_ptr<quorvel::app::Reminders> reminders_;
};

namespace quorvel::app {
using ::Tmainfrm;
}  // namespace quorvel::app
