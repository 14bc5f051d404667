#include "browser/top_row_whole.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace quorvel::browser {

namespace {

// The grid's own scroll range ends on a step that aligns the last row with
// the bottom of the viewport. With one step added behind it, that step is no
// longer the end, and the grid shows the last rows from a whole top row down
// there; the added step itself is never kept: reaching it goes back one.
class TopRowWhole : public QObject {
  public:
    explicit TopRowWhole(QTableView& grid)
        : QObject(&grid),
          bar_(grid.verticalScrollBar()),
          rows_(grid.verticalHeader()),
          viewport_(grid.viewport()) {
        connect(bar_, &QScrollBar::rangeChanged, this, &TopRowWhole::adjustRange);
        connect(bar_, &QScrollBar::valueChanged, this, &TopRowWhole::leaveAddedStep);
        connect(rows_, &QHeaderView::sectionCountChanged, this, &TopRowWhole::adjustRange);
        viewport_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Compared, not asked of the grid: events still come while the grid
        // is being taken down, when it is no longer a grid.
        if (watched == viewport_ && event->type() == QEvent::Resize) {
            adjustRange();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // The last step of the grid's own range, as the grid works it out: the
    // rows but those that fit wholly on screen from the bottom.
    int ownLastStep(int rowHeight) const {
        const int rows = rows_->count() - rows_->hiddenSectionCount();
        const int fitting = std::clamp(viewport_->height() / rowHeight, 1, std::max(1, rows));
        return std::max(0, rows - fitting);
    }

    bool cutsTopRow(int rowHeight) const { return viewport_->height() % rowHeight != 0; }

    void adjustRange() {
        if (adjusting_ || !bar_ || !rows_ || !viewport_) {
            return;
        }
        const int rowHeight = std::max(1, rows_->defaultSectionSize());
        const int own = ownLastStep(rowHeight);
        const int last = own > 0 && cutsTopRow(rowHeight) ? own + 1 : own;
        // Only a range the grid itself set is widened; any other stays.
        if (bar_->maximum() != own && bar_->maximum() != own + 1) {
            return;
        }
        added_ = last != own;
        if (bar_->maximum() != last) {
            const bool adjusting = std::exchange(adjusting_, true);
            bar_->setMaximum(last);
            adjusting_ = adjusting;
        }
    }

    void leaveAddedStep(int value) {
        if (bar_ && added_ && value == bar_->maximum() && value > 0) {
            bar_->setValue(value - 1);
        }
    }

    // The grid's parts, which go one by one while the grid is taken down.
    QPointer<QScrollBar> bar_;
    QPointer<QHeaderView> rows_;
    QPointer<QWidget> viewport_;
    bool adjusting_ = false;
    bool added_ = false;
};

}  // namespace

void keepTopRowWhole(QTableView& grid) {
    new TopRowWhole(grid);
}

}  // namespace quorvel::browser
