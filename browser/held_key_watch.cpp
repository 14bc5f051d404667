#include "browser/held_key_watch.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace quorvel::browser {

namespace {

// The keys with which a held key walks through the rows.
bool movesRow(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

}  // namespace

HeldKeyWatch::HeldKeyWatch(QWidget& grid, QObject* parent) : QObject(parent), grid_(grid) {
    grid_.installEventFilter(this);
}

bool HeldKeyWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &grid_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!event->spontaneous() || key->isAutoRepeat() || !movesRow(key->key())) {
                break;
            }
            if (event->type() == QEvent::KeyPress) {
                keys_.insert(key->key());
            } else {
                letGo(key->key());
            }
            break;
        }
        case QEvent::FocusOut:
            for (int key : QSet<int>(keys_)) {
                letGo(key);
            }
            break;
        default:
            break;
    }
    return false;
}

void HeldKeyWatch::letGo(int key) {
    if (keys_.remove(key) && keys_.isEmpty()) {
        emit released();
    }
}

}  // namespace quorvel::browser
