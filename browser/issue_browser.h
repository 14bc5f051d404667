#pragma once

#include "browser/browser_widgets.h"
#include "browser/column_filter.h"
#include "browser/due_reminders.h"
#include "browser/grid_side.h"
#include "browser/product_list.h"
#include "engine/table/dbf_table.h"
#include "store/text_codec.h"

#include <QLabel>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTableView;
class QTimer;
class QWidget;

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::browser {

class DistinctFieldTexts;
class FindBar;
class GridSort;
class HeldKeyWatch;
class IssueSearch;
class OpeningReminders;
class SharedDatabaseWatch;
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
//
// What a side shows follows its grid's current record: whenever it changes, by
// a key, the wheel, a click or a right click, or by a re-read of the rows that
// moves it (a filter, an added or deleted record), the click steps run for the
// new record, so the detail lines, the position, the buttons and the
// commands always concern the record the grid marks. Only after an opening,
// before the user has moved or clicked, a side shows nothing yet, and a
// re-read leaves it so. The sub grid, which costs a pass over the sub-issue
// table, is narrowed to the main record once the moves stop: when the keys
// that moved it are let go, or kNarrowingDelayMs after the last move that
// no key holds (the wheel's steps, a re-read). Holding a key down narrows it
// once, for the record reached, never for one passed.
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

    // How long the main record must stay, after a move that no key holds,
    // before the sub grid is narrowed to it: longer than the gap between the
    // steps of a turning wheel, short enough to go unnoticed.
    static constexpr int kNarrowingDelayMs = 50;

    // `window` is the parent of the dialogs and error boxes.
    IssueBrowser(QWidget& window, const BrowserWidgets& widgets, QString programFolder,
                 store::SettingsFile& settings, widgets::DesktopServices& services,
                 QObject* parent = nullptr);
    ~IssueBrowser() override;

    engine::TDbfNtxTable& mainTable() { return main_->table(); }
    engine::TDbfNtxTable& subTable() { return sub_->table(); }
    IssueTableModel& mainModel() { return main_->model(); }
    IssueTableModel& subModel() { return sub_->model(); }
    GridSide& mainSide() { return *main_; }
    GridSide& subSide() { return *sub_; }
    // The grids' sort by their column titles.
    GridSort& mainSort() { return *mainSort_; }
    GridSort& subSort() { return *subSort_; }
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

    // ---- opening ----------------------------------------------------------
    // "Open Database": the open dialog, then the chosen main table and the sub
    // table beside it; records the choice as LastUsed. Cancel changes nothing.
    // Maindb.dbf typed where there is none may make a new database there
    // (chooseMainTable), which is then opened and reopened at start-up.
    void openDatabase();
    // Start-up's reopening of the last database: the same without the dialog
    // and without writing LastUsed; the sub grid starts empty.
    void reopenDatabase(const QString& mainTablePath);
    // Closes both tables and empties what shows them.
    void closeDatabase();
    // The reminders due on `today` that the last opening gathered from its
    // passes over both tables, once: none when nothing was gathered for that
    // day, the opening did not end, or it has been taken or closed since.
    std::optional<std::vector<DueReminder>> takeOpeningReminders(const engine::DbfDate& today);
    void forgetOpeningReminders();
    void fillProductList();
    // The product the user chose in the product list.
    void chooseProduct();
    // Selects entry `row` of the product list without choosing it (session
    // restore); -1 selects nothing.
    void selectProduct(int row) { products_->select(row); }

    // ---- issue views --------------------------------------------------------
    void mainCellClick();
    void subCellClick();
    // After an Add: the record added, when the grid shows it as current, is
    // shown on its side as a click shows it, also before the user's first
    // pick of a row (when moves are not followed yet). Nothing happens when
    // the table gained no record (Cancel), or the grid does not show it (its
    // product is not the chosen one): the table is then back on another.
    void showAddedMainRecord(std::int64_t recordsBefore);
    void showAddedSubRecord(std::int64_t recordsBefore);
    // The records a table holds (deleted ones too), 0 while it is closed.
    std::int64_t mainRecords();
    std::int64_t subRecords();
    void mainPopupOpening();
    void subPopupOpening();
    void openMainAttachment();
    void openSubAttachment();
    void openMainLink();
    void openSubLink();
    void mainDoubleClick() { main_->doubleClick(); }
    void subDoubleClick() { sub_->doubleClick(); }
    void hideUnhideSubTable();
    void showSubIssues();     // subisbtn
    void showAllSubIssues();  // nofilterbtn

    // What a command runs first, so that it acts on the record the detail
    // lines show: a narrowing still waiting for the moves to stop is done
    // now, and a side that does not show its current record (nothing shown
    // yet after an opening) shows it. The main side's for its own commands
    // and the sub side's Add; the sub side's for its other commands.
    void settleMainRecord();
    void settleSubRecord();
    // Whether the sub grid waits to be narrowed to the main record.
    bool narrowingPending() const;

  signals:
    // The sub grid was narrowed to the sub-issues of the main record shown.
    void subIssuesNarrowed();

  public:
    // ---- column filter --------------------------------------------------------
    void columnChoice();
    void filter();
    void disableFilter();
    // Sets the main table's filter text (off, set, on), as a restored session does.
    void applyMainFilter(const QString& text);
    QString mainFilterText() const;
    // The main table's filter as the user set it, which the session saves:
    // the table's own, or the one the quick search set aside while it looks
    // in all products.
    bool userMainFilterOn() const;
    QString userMainFilterText() const;

    // ---- quick search ----------------------------------------------------------
    // The find bar over the main grid; Ctrl+F in the window opens it. Without
    // one there is no search.
    void setFindBar(FindBar& bar);
    IssueSearch* search() { return search_.get(); }

    // ---- sharing with other users ------------------------------------------------
    // The change notice of the open tables when they are shared ([Database]
    // Shared, read at each opening).
    SharedDatabaseWatch& sharedDatabaseWatch() { return *sharing_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static std::int64_t recordsOf(engine::TDbfNtxTable& table);

    void connectWidgets();
    // Opens the main table; gives the products gathered while its grid read
    // the rows.
    std::unique_ptr<DistinctFieldTexts> openMainTable(const QString& path);
    void finishOpening(const QString& mainTablePath, SubIssuesShown subIssues,
                       const DistinctFieldTexts* products);
    void loadColumnLayouts();
    bool lowerPanelShown() const;
    // Whether databases are opened shared with other users.
    bool sharingChosen() const;
    // The status bar's program folder panel tells whether the tables are
    // open shared; the notice follows them.
    void showSharing();

    // The main issue by which the sub grid is narrowed.
    struct NarrowedIssue {
        std::uint32_t record = 0;  // 0: an empty main grid
        QString issueId;
        bool operator==(const NarrowedIssue&) const = default;
    };
    NarrowedIssue shownMainIssue() const;
    // The grids' current records moved.
    void mainRecordMoved();
    void subRecordMoved();
    // The main side shows its current record at once; the sub grid follows
    // once the moves stop.
    void followMainRecord();
    // The sub grid narrowed to the sub-issues of the main record shown, its
    // first one current and none shown, and subisbtn set.
    void narrowSubIssues();
    void stopNarrowing();
    // The moves stopped: the sub grid is narrowed, unless a key is still held
    // down; then it is when the key is let go.
    void narrowingDue();
    void keysLetGo();

    QWidget& window_;
    BrowserWidgets w_;
    QString programFolder_;
    store::SettingsFile& settings_;
    widgets::DesktopServices& services_;
    store::TextCodec codec_;
    std::unique_ptr<GridSide> main_;
    std::unique_ptr<GridSide> sub_;
    std::unique_ptr<ProductList> products_;
    std::unique_ptr<ColumnFilter> columnFilter_;
    // After the sides, which it watches.
    std::unique_ptr<IssueSearch> search_;
    StatusColourDelegate* delegate_ = nullptr;
    GridSort* mainSort_ = nullptr;
    GridSort* subSort_ = nullptr;
    WheelArrowKeyFilter* wheelFilter_ = nullptr;
    LayoutLoader layoutLoader_;
    QTimer* narrowing_ = nullptr;
    HeldKeyWatch* heldKeys_ = nullptr;
    SharedDatabaseWatch* sharing_ = nullptr;
    // The reminders the opening in progress gathers, and those of the last
    // one that ended, until taken.
    std::unique_ptr<OpeningReminders> gatheringReminders_;
    std::unique_ptr<OpeningReminders> openingReminders_;
    // The records the product list has taken its products from.
    std::uint32_t productsSeenUpTo_ = 0;
    // What showSharing put after the program folder panel's text.
    QString sharedMark_;
    bool narrowingOnRelease_ = false;
    // The main issue the sub grid was last narrowed to, or left unfiltered for
    // (nofilterbtn); none after an opening, whose sub grid shows all or none.
    std::optional<NarrowedIssue> narrowedFor_;
};

// The open dialog's file type: main tables only, their name in any letter case.
QString mainTableDialogFilter();

}  // namespace quorvel::browser
