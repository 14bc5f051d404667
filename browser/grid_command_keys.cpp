#include "browser/grid_command_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace quorvel::browser {

namespace {

class GridCommandKeys final : public QObject {
  public:
    GridCommandKeys(QAbstractItemView& grid, GridCommandButtons buttons)
        : QObject(&grid), add_(buttons.add), edit_(buttons.edit), remove_(buttons.remove) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return QObject::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        QAbstractButton* button = buttonOf(*key);
        if (button == nullptr) {
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // The key is the grid's: no shortcut of the window takes it first.
            event->accept();
            return true;
        }
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    }

  private:
    QAbstractButton* buttonOf(const QKeyEvent& key) const {
        // Enter on the number pad comes with the keypad modifier; any other
        // modifier makes it another key.
        if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return nullptr;
        }
        switch (key.key()) {
            case Qt::Key_Insert:
                return add_;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_F2:
                return edit_;
            case Qt::Key_Delete:
                return remove_;
            default:
                return nullptr;
        }
    }

    QPointer<QAbstractButton> add_;
    QPointer<QAbstractButton> edit_;
    QPointer<QAbstractButton> remove_;
};

}  // namespace

void letKeysPressGridButtons(QAbstractItemView& grid, GridCommandButtons buttons) {
    grid.installEventFilter(new GridCommandKeys(grid, buttons));
}

}  // namespace quorvel::browser
