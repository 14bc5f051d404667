#pragma once

#include "engine/table/dbf_table.h"
#include "store/text_codec.h"
// Included, not declared: the manager's name may stand for another class.
#include "translation/tlangmanager.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}
namespace quorvel::settings {
class RecordNavigator;
class StatusPage;
}  // namespace quorvel::settings

// The settings dialog "Settings": the status table and its colours, the
// CLOSED status, the list files, the database options and the interface
// language. Created once at start-up and shown modally by the main window's
// Settings button; every showing reloads its controls and opens the status
// table, and every way of closing it closes the table again.
//
// Some choices take effect at once (status table edits, the colour command,
// the CLOSED status, automatic opening); OK writes the rest: the flag, the
// [Colors] section and "status.dat" from the status table, and the language.
//
// In the global namespace, as every window of the program: a language file's
// section names a window by its class name, which a namespace would be part
// of.
class Tsettingfrm : public QDialog {
    Q_OBJECT
  public:
    // Repaints the main window's two issue grids, so that new status colours
    // show at once.
    using RepaintGrids = std::function<void()>;

    Tsettingfrm(const QString& programFolder, quorvel::store::SettingsFile& settings,
                quorvel::widgets::DesktopServices& services,
                quorvel::translation::TLangManager& translation, RepaintGrids repaintGrids = {},
                QWidget* parent = nullptr);
    ~Tsettingfrm() override;

    // Loads the controls and opens the status table before the dialog shows;
    // closes the table when it hides.
    void setVisible(bool visible) override;

  public slots:
    // OK: writes the dialog's choices and closes it. A failure is reported
    // and leaves the dialog shown.
    void accept() override;

  public:
    QTabWidget* set_tabs;

    // "Status"
    QWidget* set_status;
    quorvel::settings::RecordNavigator* dbnavigator;
    QTableView* statusgrid;
    QMenu* statuspopup;
    QAction* Opencolorschemeforselection1;
    QAction* MakethisstatusasdefaultCLOSEDstatus1;

    // "List files"
    QWidget* TabSheet1;
    QPushButton* PicButton1;  // priority.dat
    QPushButton* PicButton3;  // severity.dat
    QPushButton* PicButton2;  // result.dat

    // "Database"
    QWidget* TabSheet2;
    QCheckBox* dbopen;
    QCheckBox* dbshared;  // [Database] Shared: open databases shared with other users
    QLabel* idflaglbl;
    QLineEdit* idflag;

    // "Language"
    QWidget* langtab;
    QLabel* lnglabel;
    QListWidget* langlist;

    QPushButton* okbtn;
    QPushButton* cancelbtn;

    // The status table "status.dbf" of the program folder, open only while
    // the dialog is shown.
    quorvel::engine::TDbfNtxTable statusdb;
    // The status names written to "status.dat" by the last OK.
    QStringList statusexport;

  private:
    void buildStatusPage();
    void buildListFilesPage();
    void buildDatabasePage();
    void buildLanguagePage();

    void loadForShow();
    void selectStoredLanguage();
    void applyChoices();
    void writeStatusList();
    void applyLanguage();

    void openListFile(const char* fileName);
    void storeDatabaseOption(bool checked);
    void storeSharingOption(bool checked);

    QString programFolder_;
    quorvel::store::SettingsFile& settings_;
    quorvel::widgets::DesktopServices& services_;
    quorvel::translation::TLangManager& translation_;
    RepaintGrids repaintGrids_;
    quorvel::store::TextCodec codec_;
    quorvel::settings::StatusPage* statusPage_ = nullptr;
};

namespace quorvel::settings {
using ::Tsettingfrm;
}  // namespace quorvel::settings
