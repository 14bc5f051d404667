#pragma once

#include "browser/row_order.h"
#include "widgets/failure_sink.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QPoint;
class QTableView;

namespace quorvel::browser {

class IssueTableModel;

// Sorting a grid by its column titles: a click on a title sorts by that
// column ascending, a second click descending, a third gives back the
// table's order; the title shows the sort indicator. A right click on a
// title offers "Sort ascending", "Sort descending" and "Table order" for
// that column; in the grid, Ctrl+Shift+F10 or Ctrl and the menu key offer
// them for the current cell's column, so the keyboard reaches them too (the
// grid's own menu stays as it is).
class GridSort : public QObject {
    Q_OBJECT
  public:
    // A failure of a click or a menu choice goes to `report`, no further.
    GridSort(QTableView& grid, IssueTableModel& model, widgets::FailureSink report,
             QObject* parent = nullptr);

    // The next of the three steps for a click on the title of `column`.
    void clickTitle(int column);
    // Sorts by `column` (nullopt: the table's order).
    void sortBy(int column, std::optional<SortDirection> direction);
    // The menu of a column's title, at `globalAt`; open until chosen from.
    void openTitleMenu(int column, const QPoint& globalAt);
    QMenu* titleMenu() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showIndicator();
    void openMenuForCurrentColumn();

    QTableView& grid_;
    IssueTableModel& model_;
    widgets::FailureSink report_;
    QPointer<QMenu> menu_;
    int menuColumn_ = -1;
};

}  // namespace quorvel::browser
