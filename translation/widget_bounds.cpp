#include "translation/widget_bounds.h"

#include "translation/screen_fit.h"

#include <QWidget>

#include <algorithm>

namespace quorvel::translation {

QSize boundedToRoom(const QWidget& widget, qint64 width, qint64 height) {
    const QSize room = roomOnScreen(*widget.window());
    const qint64 widest = room.isValid() ? room.width() : QWIDGETSIZE_MAX;
    const qint64 highest = room.isValid() ? room.height() : QWIDGETSIZE_MAX;
    return QSize(int(std::clamp<qint64>(width, 0, widest)),
                 int(std::clamp<qint64>(height, 0, highest)));
}

void setBound(QWidget& widget, Bound bound, qint64 value) {
    if (widget.isWindow()) {
        WantedBounds bounds{widget.x(), widget.y(), widget.width(), widget.height()};
        switch (bound) {
            case Bound::Left:
                bounds.left = value;
                break;
            case Bound::Top:
                bounds.top = value;
                break;
            case Bound::Width:
                bounds.width = value;
                break;
            case Bound::Height:
                bounds.height = value;
                break;
        }
        placeWithinScreen(widget, bounds);
        return;
    }
    switch (bound) {
        case Bound::Left:
            widget.move(int(value), widget.y());
            break;
        case Bound::Top:
            widget.move(widget.x(), int(value));
            break;
        case Bound::Width:
            widget.resize(boundedToRoom(widget, value, widget.height()));
            break;
        case Bound::Height:
            widget.resize(boundedToRoom(widget, widget.width(), value));
            break;
    }
}

}  // namespace quorvel::translation
