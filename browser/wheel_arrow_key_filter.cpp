#include "browser/wheel_arrow_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace quorvel::browser {

bool WheelArrowKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) {
        return QObject::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    const int distance = delta.y() != 0 ? delta.y() : delta.x();
    if (distance == 0 && wheel->phase() != Qt::NoScrollPhase) {
        // A touchpad's start and end of a scroll gesture carry no turn; taking
        // them as steps down would move the row on every gesture.
        return true;
    }
    const int key = distance > 0 ? Qt::Key_Up : Qt::Key_Down;
    // A grid's viewport gets the wheel; the key belongs to the grid itself.
    QWidget* target = widget;
    if (QWidget* parent = widget->parentWidget();
        parent != nullptr && widget->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        target = parent;
    }
    QKeyEvent press(QEvent::KeyPress, key, wheel->modifiers());
    QCoreApplication::sendEvent(target, &press);
    return true;
}

}  // namespace quorvel::browser
