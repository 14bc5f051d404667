#include "browser/grid_row_window.h"

#include "browser/issue_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace quorvel::browser {

namespace {

bool movesCurrentRow(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

}  // namespace

GridRowWindow::GridRowWindow(QTableView& view, QAbstractItemModel& source, HeldRow heldRow,
                             int capacity, QObject* parent)
    : QObject(parent), view_(view), model_(source, capacity), heldRow_(std::move(heldRow)) {
    // Rows are scrolled whole, so the grid's own scroll bar counts rows.
    view_.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // An issue grid tells screen readers of all the rows, and moves the
    // window to a row they act on; it knows the window before it shows it.
    if (auto* grid = qobject_cast<IssueGrid*>(&view_)) {
        grid->setRowWindow(this);
    }
    view_.setModel(&model_);

    // The scroll bar over all rows sits where the grid's own would, inside
    // the grid's frame.
    auto* rows = new QScrollBar(Qt::Vertical);
    rows->setFocusPolicy(Qt::NoFocus);
    view_.addScrollBarWidget(rows, Qt::AlignBottom);
    rows_ = rows;
    connect(rows, &QScrollBar::valueChanged, this, [this](int top) {
        if (!placing_) {
            placeWindow(top);
        }
    });

    QScrollBar* own = view_.verticalScrollBar();
    connect(own, &QScrollBar::valueChanged, this, &GridRowWindow::followViewScroll);
    connect(own, &QScrollBar::rangeChanged, this, &GridRowWindow::keepOffset);
    connect(&model_, &RowWindowModel::windowChanged, this, [this] {
        showMode();
        showRowScrollBar();
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { top_ = 0; });
    view_.installEventFilter(this);
    view_.viewport()->installEventFilter(this);
    showMode();
}

int GridRowWindow::rowsOnScreen() const {
    const int rowHeight = std::max(1, view_.verticalHeader()->defaultSectionSize());
    return std::max(1, view_.viewport()->height() / rowHeight);
}

void GridRowWindow::showMode() {
    QScrollBar* own = view_.verticalScrollBar();
    const bool windowed = model_.windowed();
    const Qt::ScrollBarPolicy policy = windowed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    if (view_.verticalScrollBarPolicy() != policy) {
        view_.setVerticalScrollBarPolicy(policy);
    }
    own->setVisible(!windowed);
    rows_->setVisible(windowed);
}

void GridRowWindow::showRowScrollBar() {
    if (!model_.windowed()) {
        return;
    }
    const int screen = rowsOnScreen();
    const bool placing = std::exchange(placing_, true);
    rows_->setRange(0, std::max(0, model_.sourceRowCount() - screen));
    rows_->setPageStep(screen);
    rows_->setSingleStep(1);
    rows_->setValue(top_);
    placing_ = placing;
}

void GridRowWindow::placeWindow(int top) {
    const int screen = rowsOnScreen();
    top_ = std::clamp(top, 0, std::max(0, model_.sourceRowCount() - screen));
    const bool placing = std::exchange(placing_, true);
    if (model_.windowed()) {
        // Room above the top row for a page up, and below the screen for a
        // page down, before the next move of the window.
        const int capacity = model_.capacity();
        const int lead =
            std::min(std::max(screen, capacity / 4), std::max(0, (capacity - screen) / 2));
        model_.setStart(top_ - lead);
    }
    view_.verticalScrollBar()->setValue(top_ - model_.start());
    placing_ = placing;
    showRowScrollBar();
    holdCurrentRow();
}

void GridRowWindow::followViewScroll(int value) {
    if (placing_) {
        return;
    }
    top_ = model_.start() + value;
    if (!model_.windowed()) {
        return;
    }
    showRowScrollBar();
    // The view scrolled within the window (a key, a scrollTo). The window is
    // moved once the view's own handling is over, since the view may still be
    // using the rows it knows.
    if (!recentrePending_) {
        recentrePending_ = true;
        QMetaObject::invokeMethod(this, &GridRowWindow::recentre, Qt::QueuedConnection);
    }
}

void GridRowWindow::recentre() {
    recentrePending_ = false;
    if (!model_.windowed()) {
        return;
    }
    const int screen = rowsOnScreen();
    const int offset = top_ - model_.start();
    const bool roomAbove = offset >= screen || model_.start() == 0;
    const bool roomBelow = offset + 2 * screen <= model_.capacity() ||
                           model_.start() + model_.capacity() >= model_.sourceRowCount();
    if (!roomAbove || !roomBelow) {
        placeWindow(top_);
    }
}

void GridRowWindow::keepOffset() {
    // A new range of the grid's own scroll bar (after a reset or a resize)
    // must not move the rows the user sees within the window.
    if (placing_ || !model_.windowed()) {
        return;
    }
    const bool placing = std::exchange(placing_, true);
    view_.verticalScrollBar()->setValue(top_ - model_.start());
    placing_ = placing;
}

void GridRowWindow::holdCurrentRow() {
    const int row = model_.windowRow(heldRow());
    QItemSelectionModel* selection = view_.selectionModel();
    if (row < 0 || selection == nullptr || view_.currentIndex().row() == row) {
        return;
    }
    // The current row came back into the window: it is current again, without
    // the view scrolling to it, which would undo the user's scrolling.
    const int column = std::max(0, view_.currentIndex().column());
    const bool autoScroll = view_.hasAutoScroll();
    view_.setAutoScroll(false);
    selection->setCurrentIndex(model_.index(row, column),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_.setAutoScroll(autoScroll);
}

void GridRowWindow::reveal(int sourceRow) {
    if (sourceRow < 0 || !model_.windowed()) {
        return;
    }
    const int screen = rowsOnScreen();
    if (sourceRow < top_) {
        placeWindow(sourceRow);
    } else if (sourceRow >= top_ + screen) {
        placeWindow(sourceRow - screen + 1);
    } else if (model_.windowRow(sourceRow) < 0) {
        placeWindow(top_);
    }
}

void GridRowWindow::moveToCorner(bool last) {
    const int rows = model_.sourceRowCount();
    placeWindow(last ? rows : 0);
    const QHeaderView* columns = view_.horizontalHeader();
    int column = -1;
    const int count = columns->count();
    for (int i = 0; i < count && column < 0; ++i) {
        const int logical = columns->logicalIndex(last ? count - 1 - i : i);
        if (!columns->isSectionHidden(logical)) {
            column = logical;
        }
    }
    const int row = model_.windowRow(last ? rows - 1 : 0);
    if (row < 0 || column < 0 || view_.selectionModel() == nullptr) {
        return;
    }
    view_.selectionModel()->setCurrentIndex(
        model_.index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool GridRowWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_.viewport() && event->type() == QEvent::Resize) {
        if (model_.windowed()) {
            placeWindow(top_);
        }
        return false;
    }
    if (watched != &view_ || event->type() != QEvent::KeyPress || !model_.windowed()) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!movesCurrentRow(key->key())) {
        return false;
    }
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    if (control && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
        // The first or the last cell of all rows, as the grid would go to in
        // its own rows. The row held so far may be out of the window that
        // holds the goal, so the move is made here.
        moveToCorner(key->key() == Qt::Key_End);
        return true;
    }
    // The current row scrolled out of the window: it comes back on screen
    // first, so the key moves from it as it would in a grid of all rows.
    const int held = heldRow();
    if (held >= 0 && model_.windowRow(held) < 0) {
        reveal(held);
    }
    return false;
}

}  // namespace quorvel::browser
