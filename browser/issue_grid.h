#pragma once

#include <QAccessible>
#include <QPointer>
#include <QTableView>

namespace quorvel::browser {

class GridRowWindow;

// The grid of an issue table. It shows its rows through a row window
// (GridRowWindow), and screen readers are told of the whole table instead of
// the window: its accessible table (IssueGridAccessible) counts and numbers
// all rows, and the cell that becomes current or selected is announced by its
// row in the whole table. QTableView's own announcements would number it
// within the window, so they are left out.
class IssueGrid : public QTableView {
    Q_OBJECT
  public:
    explicit IssueGrid(QWidget* parent = nullptr);

    // The window the grid shows its rows through; nullptr while it has none.
    GridRowWindow* rowWindow() const;
    void setRowWindow(GridRowWindow* window);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    // Tells screen readers of an event on the cell of a grid index.
    void announce(QAccessible::Event event, const QModelIndex& index);

    QPointer<GridRowWindow> rowWindow_;
};

}  // namespace quorvel::browser
