/*
 * Makes Ctrl+Tab and Ctrl+Shift+Tab move the focus out of an item view to a neighbouring control
 * of the same window. An event filter on the view catches the key, controlBeside searches the
 * focus chain for a target, and other events pass through unchanged.
 */
#include "browser/grid_focus_exit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace quorvel::browser {

namespace {

bool takesTabFocus(const QWidget* widget) {
    // The policy is a set of bits: StrongFocus contains TabFocus and passes, ClickFocus alone does
    // not.
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisible() &&
           widget->isEnabled();
}

// The next (or previous) control in the window's focus chain that lies
// outside the grid and its own parts (viewport, headers, scroll bars, editor).
QWidget* controlBeside(QWidget* grid, bool forward) {
    QWidget* candidate = grid;
    while (true) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        // The focus chain is a ring, so arriving back at the grid means no other control
        // qualifies.
        if (candidate == nullptr || candidate == grid) {
            return nullptr;
        }
        if (!grid->isAncestorOf(candidate) && candidate->window() == grid->window() &&
            takesTabFocus(candidate)) {
            return candidate;
        }
    }
}

class CtrlTabExit final : public QObject {
  public:
    explicit CtrlTabExit(QAbstractItemView* grid) : QObject(grid), grid_(grid) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || !(key->modifiers() & Qt::ControlModifier)) {
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no shortcut of the window takes it first.
            event->accept();
            return true;
        }
        // Going back can arrive as Key_Backtab or as Key_Tab with Shift held; both give false
        // here.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (QWidget* next = controlBeside(grid_, forward)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        // The key is consumed even when no target was found, so the grid never handles it as its
        // own Tab.
        return true;
    }

  private:
    QAbstractItemView* grid_;
};

}  // namespace

void letCtrlTabLeaveGrid(QAbstractItemView& grid) {
    // The grid is the filter's parent and deletes it, so the pointer needs no other owner.
    auto* exit = new CtrlTabExit(&grid);
    grid.installEventFilter(exit);
}

}  // namespace quorvel::browser
