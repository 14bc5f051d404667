#pragma once

#include "browser/browser_widgets.h"
#include "engine/dbf_table.h"
#include "store/text_codec.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel::store {
class DesktopServices;
class SettingsFile;
}  // namespace quorvel::store

namespace quorvel::browser {

class DistinctFieldTexts;
class GridCursorLink;
class IssueTableModel;
class StatusColourDelegate;
class WheelArrowKeyFilter;

// The main window's issue browser: opening a database and the product list,
// the two issue grids with their detail lines, buttons and context menus,
// status colours, attachments and links, and the column filter. It owns the two
// table objects "maindb" and "subdb" and the grids' models, and handles the
// events of the controls it is given, one handler per event. Handlers have no
// guard of their own: a failure leaves them for the application's error display,
// with the tables and controls left consistent.
class IssueBrowser : public QObject {
    Q_OBJECT
  public:
    // How the sub-issue table is filtered right after it opens.
    enum class SubIssuesShown {
        All,   // Open Database: every sub-issue until a main issue is clicked
        None,  // start-up: none ("ISSUEID='START'")
    };

    // Column layouts come from the grid set-up code; it is given the grid and
    // the layout file when that file exists in the program folder.
    using LayoutLoader = std::function<void(QTableView& grid, const QString& layoutFile)>;
    using Command = std::function<void()>;

    IssueBrowser(const BrowserWidgets& widgets, QString programFolder,
                 store::SettingsFile& settings, store::DesktopServices& services,
                 QObject* parent = nullptr);
    ~IssueBrowser() override;

    engine::TDbfNtxTable& mainTable() { return maindb_; }
    engine::TDbfNtxTable& subTable() { return subdb_; }
    IssueTableModel& mainModel() { return *mainModel_; }
    IssueTableModel& subModel() { return *subModel_; }
    // The code page of the tables' text, read from the settings at each opening.
    const store::TextCodec& codec() const { return codec_; }

    // The editors' Subject and Details labels, whose (translated) captions head
    // the detail lines; without them the lines read "Subject" and "Details".
    void setDetailCaptions(QLabel* mainSubject, QLabel* mainDetails, QLabel* subSubject,
                           QLabel* subDetails);
    // What a double click on a grid runs: the Edit command of that grid.
    void setEditCommands(Command mainEdit, Command subEdit);
    // The same for one grid, so each editor's wiring sets its own.
    void setMainEditCommand(Command mainEdit) { mainEdit_ = std::move(mainEdit); }
    void setSubEditCommand(Command subEdit) { subEdit_ = std::move(subEdit); }
    void setLayoutLoader(LayoutLoader loader);

    // ---- opening ----------------------------------------------------------
    // "Open Database": the open dialog, then the chosen main table and the sub
    // table beside it; records the choice as LastUsed. Cancel changes nothing.
    void openDatabase();
    // Start-up's reopening of the last database: the same without the dialog
    // and without writing LastUsed; the sub grid starts empty.
    void reopenDatabase(const QString& mainTablePath);
    // Closes both tables and empties what shows them.
    void closeDatabase();
    void fillProductList();
    // A click in the product list.
    void chooseProduct();

    // ---- issue views --------------------------------------------------------
    void mainCellClick();
    void subCellClick();
    void mainPopupOpening();
    void subPopupOpening();
    void openMainAttachment();
    void openSubAttachment();
    void openMainLink();
    void openSubLink();
    void mainDoubleClick();
    void subDoubleClick();
    void hideUnhideSubTable();
    void showSubIssues();     // subisbtn
    void showAllSubIssues();  // nofilterbtn

    // ---- column filter --------------------------------------------------------
    void columnChoice();
    void filter();
    void disableFilter();
    // Sets the main table's filter text (off, set, on), as a restored session does.
    void applyMainFilter(const QString& text);
    QString mainFilterText() const;

  private:
    void connectWidgets();
    void closeMainTable();
    void closeSubTable();
    void openMainTable(const QString& path);
    void finishOpening(const QString& mainTablePath, SubIssuesShown subIssues);
    void loadColumnLayouts();
    QString fieldText(engine::TDbfTable& table, int field) const;
    void setAttachmentButtons(const QString& attachment, QAbstractButton* attach,
                              QAbstractButton* link);
    void fillDetailLines(engine::TDbfTable& table, int subjectField, int detailsField,
                         const QLabel* subjectLabel, const QLabel* detailsLabel,
                         QListWidget* lines);
    void openAttachmentOf(engine::TDbfTable& table, int attachmentField);
    void openLinkOf(engine::TDbfTable& table, int attachmentField);
    bool hasCurrentRecord(engine::TDbfTable& table) const;
    QString recordPosition(engine::TDbfTable& table) const;
    QString selectedProduct() const;
    bool lowerPanelShown() const;

    BrowserWidgets w_;
    QString programFolder_;
    store::SettingsFile& settings_;
    store::DesktopServices& services_;
    store::TextCodec codec_;
    engine::TDbfNtxTable maindb_;
    engine::TDbfNtxTable subdb_;
    std::unique_ptr<IssueTableModel> mainModel_;
    std::unique_ptr<IssueTableModel> subModel_;
    // Texts the main grid gathered while re-reading its rows, for the product
    // list or column values asked for right after.
    std::unique_ptr<DistinctFieldTexts> gathered_;
    GridCursorLink* mainLink_ = nullptr;
    GridCursorLink* subLink_ = nullptr;
    StatusColourDelegate* delegate_ = nullptr;
    WheelArrowKeyFilter* wheelFilter_ = nullptr;
    QPointer<QLabel> mainSubjectCaption_;
    QPointer<QLabel> mainDetailsCaption_;
    QPointer<QLabel> subSubjectCaption_;
    QPointer<QLabel> subDetailsCaption_;
    Command mainEdit_;
    Command subEdit_;
    LayoutLoader layoutLoader_;
};

// The open dialog's file type: main tables only, their name in any letter case.
QString mainTableDialogFilter();

}  // namespace quorvel::browser
