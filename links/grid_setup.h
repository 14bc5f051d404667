#pragma once

#include "links/column_layout.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QStatusBar;
class QTableView;
class TSetDBGridDialog;

namespace quorvel::browser {
class IssueTableModel;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::links {

class GridColumns;

// The column layouts of the two issue grids: "Table Setup" of each grid's
// context menu, their layout files "maingrd.dat" and "subgrd.dat" in the
// program folder, loaded when a database opens and saved at Close and Exit.
//
// A layout is loaded only onto a grid whose table is open; a grid whose table
// opens later gets it at that opening. A layout file that cannot be read, is
// broken, or names a field the table lacks is passed over: that grid shows its
// default columns, and one message in the status bar names every file passed
// over while a database opened.
//
// Close and Exit write a layout file only for a grid whose columns are the
// user's own (GridColumns::isSetUp), never for default columns, and never
// over a file passed over at the last opening: that file may be just right for
// the user's usual database. Only the OK of "Table Setup" replaces it, as the
// user then asks. Saving a layout replaces its file atomically; a refused
// write is raised to the caller.
class GridSetup : public QObject {
    Q_OBJECT
  public:
    // Shows the set-up dialog modally; true when it ended with "&OK".
    using DialogRunner = std::function<bool(TSetDBGridDialog&)>;

    struct Grid {
        QTableView* view = nullptr;
        browser::IssueTableModel* model = nullptr;
    };

    // The message label goes into `statusBar`, left of its panels.
    GridSetup(QWidget& window, QStatusBar& statusBar, Grid maingrid, Grid subgrid,
              QString programFolder, widgets::DesktopServices& services, QObject* parent = nullptr);
    ~GridSetup() override;

    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // "Table Setup" of the main grid's and the sub grid's context menu. Cancel
    // changes nothing; OK sets the grid's columns and saves its layout file.
    void setUpMainGrid();
    void setUpSubGrid();

    // Loads a grid's layout from its file, for the browser's opening of a
    // database; a grid whose table is not open is left alone. Never throws: a
    // file that cannot be used is passed over.
    void loadLayout(QTableView& grid, const QString& layoutFile);

    // Close and Exit: saves the layout of each grid whose table is open and
    // whose columns are the user's own, unless its file was passed over at
    // the last load.
    void saveLayouts();

    GridColumns& mainColumns() { return *main_; }
    GridColumns& subColumns() { return *sub_; }
    // What the status bar tells about layout files passed over; empty when
    // the last opening used every file.
    QString statusMessage() const;

  private:
    void setUp(GridColumns& columns, const char* fileName);
    void save(GridColumns& columns, const char* fileName);
    GridColumns* columnsOf(const QTableView& grid);
    // Whether the grid's layout file was passed over at the last load and is
    // still there, so that Close and Exit leave it alone.
    bool keepsPassedOverFile(const GridColumns& columns, const char* fileName) const;
    void showLoadReport();

    QWidget& window_;
    QLabel* message_ = nullptr;
    std::unique_ptr<GridColumns> main_;
    std::unique_ptr<GridColumns> sub_;
    QString programFolder_;
    widgets::DesktopServices& services_;
    DialogRunner runDialog_;
    // The files passed over while the current database opened; the report
    // goes out once the opening's loads are done.
    QStringList passedOver_;
    bool reportPending_ = false;
    // The grids whose layout file was passed over at the last load.
    QList<const GridColumns*> passedOverFiles_;
};

// The status bar's text for layout files passed over ("maingrd.dat: line 3:
// ..."), one entry per file.
QString passedOverMessage(const QStringList& entries);

}  // namespace quorvel::links
