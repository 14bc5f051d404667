#pragma once

#include "browser/row_window_model.h"

#include <QObject>
#include <QPointer>
#include <QScrollBar>

#include <functional>

class QTableView;

namespace quorvel::browser {

// Shows a model of any size in a grid through a RowWindowModel. While the
// model fits the window the grid scrolls as always. Beyond it, the grid's own
// scroll bar is hidden in favour of one over all the model's rows, and the
// window follows what the user does: scrolling, the keys that move the
// current row (Ctrl+Home and Ctrl+End reach the first and the last row), and
// the rows the program brings into view. The window keeps room above and
// below the rows on screen, so a page up or down never meets its edge.
class GridRowWindow : public QObject {
    Q_OBJECT
  public:
    // The source row the grid should hold as its current row; -1 for none.
    using HeldRow = std::function<int()>;

    // Sets the window on `view` as its model; `source` and `view` outlive it.
    GridRowWindow(QTableView& view, QAbstractItemModel& source, HeldRow heldRow,
                  int capacity = RowWindowModel::kDefaultCapacity, QObject* parent = nullptr);

    RowWindowModel& model() { return model_; }
    // The scroll bar over all rows; on show only while the model is windowed.
    QScrollBar& rowScrollBar() { return *rows_; }

    // The source row the grid holds as its current row, also while it is
    // outside the window; -1 for none.
    int heldRow() const { return heldRow_ ? heldRow_() : -1; }
    // The source row at the top of the grid.
    int topRow() const { return top_; }
    // How many rows the grid shows at once.
    int rowsOnScreen() const;
    // Scrolls the fewest rows that bring a source row on screen.
    void reveal(int sourceRow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showMode();
    void placeWindow(int top);
    void followViewScroll(int value);
    void keepOffset();
    void recentre();
    void showRowScrollBar();
    void holdCurrentRow();
    // Ctrl+Home and Ctrl+End: the first cell of the first row, the last of the
    // last.
    void moveToCorner(bool last);

    QTableView& view_;
    RowWindowModel model_;
    HeldRow heldRow_;
    QPointer<QScrollBar> rows_;
    int top_ = 0;
    bool placing_ = false;
    bool recentrePending_ = false;
};

}  // namespace quorvel::browser
