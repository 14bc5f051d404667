#pragma once

#include "browser/browser_widgets.h"
#include "browser/column_filter.h"
#include "browser/grid_side.h"
#include "browser/product_list.h"
#include "engine/dbf_table.h"
#include "store/text_codec.h"

#include <QLabel>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTableView;
class QWidget;

namespace quorvel::store {
class DesktopServices;
class SettingsFile;
}  // namespace quorvel::store

namespace quorvel::browser {

class DistinctFieldTexts;
class StatusColourDelegate;
class WheelArrowKeyFilter;

// The main window's issue browser: opening a database and the product list,
// the two issue grids with their detail lines, buttons and context menus,
// status colours, attachments and links, and the column filter. Its two sides
// (GridSide) own the table objects "maindb" and "subdb" and the grids' models;
// it handles the events of the controls it is given, one handler per event.
// The handlers have no guard of their own, so that callers and tests see their
// failures; the connections to the controls run them at the slot boundary,
// where a failure is shown with the default error display and stops, with the
// tables and controls left consistent.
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

    // `window` is the parent of the dialogs and error boxes.
    IssueBrowser(QWidget& window, const BrowserWidgets& widgets, QString programFolder,
                 store::SettingsFile& settings, store::DesktopServices& services,
                 QObject* parent = nullptr);
    ~IssueBrowser() override;

    engine::TDbfNtxTable& mainTable() { return main_->table(); }
    engine::TDbfNtxTable& subTable() { return sub_->table(); }
    IssueTableModel& mainModel() { return main_->model(); }
    IssueTableModel& subModel() { return sub_->model(); }
    GridSide& mainSide() { return *main_; }
    GridSide& subSide() { return *sub_; }
    ColumnFilter& columnFilter() { return *columnFilter_; }
    ProductList& productList() { return *products_; }
    // The code page of the tables' text, read from the settings at each opening.
    const store::TextCodec& codec() const { return codec_; }

    // The editors' Subject and Details labels, whose (translated) captions head
    // the detail lines; without them the lines read "Subject" and "Details".
    void setDetailCaptions(QLabel* mainSubject, QLabel* mainDetails, QLabel* subSubject,
                           QLabel* subDetails);
    // What a double click on a grid runs: the Edit command of that grid.
    void setEditCommands(Command mainEdit, Command subEdit);
    // The same for one grid, so each editor's wiring sets its own.
    void setMainEditCommand(Command mainEdit) { main_->setEditCommand(std::move(mainEdit)); }
    void setSubEditCommand(Command subEdit) { sub_->setEditCommand(std::move(subEdit)); }
    void setLayoutLoader(LayoutLoader loader);

    // Runs `action` as a slot of the window does: a failure is shown with the
    // default error display and goes no further. Gives whether it succeeded.
    bool runGuarded(const std::function<void()>& action);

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
    // The product the user chose in the product list.
    void chooseProduct();
    // Selects entry `row` of the product list without choosing it (session
    // restore); -1 selects nothing.
    void selectProduct(int row) { products_->select(row); }

    // ---- issue views --------------------------------------------------------
    void mainCellClick();
    void subCellClick();
    void mainPopupOpening();
    void subPopupOpening();
    void openMainAttachment() { main_->openAttachment(services_); }
    void openSubAttachment() { sub_->openAttachment(services_); }
    void openMainLink() { main_->openLink(services_); }
    void openSubLink() { sub_->openLink(services_); }
    void mainDoubleClick() { main_->doubleClick(); }
    void subDoubleClick() { sub_->doubleClick(); }
    void hideUnhideSubTable();
    void showSubIssues();     // subisbtn
    void showAllSubIssues();  // nofilterbtn

    // ---- column filter --------------------------------------------------------
    void columnChoice() { columnFilter_->columnChoice(); }
    void filter() { columnFilter_->filter(); }
    void disableFilter() { columnFilter_->disableFilter(); }
    // Sets the main table's filter text (off, set, on), as a restored session does.
    void applyMainFilter(const QString& text);
    QString mainFilterText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectWidgets();
    // Opens the main table; gives the products gathered while its grid read
    // the rows.
    std::unique_ptr<DistinctFieldTexts> openMainTable(const QString& path);
    void finishOpening(const QString& mainTablePath, SubIssuesShown subIssues,
                       const DistinctFieldTexts* products);
    void loadColumnLayouts();
    bool lowerPanelShown() const;

    QWidget& window_;
    BrowserWidgets w_;
    QString programFolder_;
    store::SettingsFile& settings_;
    store::DesktopServices& services_;
    store::TextCodec codec_;
    std::unique_ptr<GridSide> main_;
    std::unique_ptr<GridSide> sub_;
    std::unique_ptr<ProductList> products_;
    std::unique_ptr<ColumnFilter> columnFilter_;
    StatusColourDelegate* delegate_ = nullptr;
    WheelArrowKeyFilter* wheelFilter_ = nullptr;
    LayoutLoader layoutLoader_;
};

// The open dialog's file type: main tables only, their name in any letter case.
QString mainTableDialogFilter();

}  // namespace quorvel::browser
