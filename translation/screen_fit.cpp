#include "translation/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QObject>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <limits>

namespace quorvel::translation {

namespace {

// Marks a window whose minimum size was cut to the screen, so that the
// layout gets it back once the contents fit again.
constexpr char kMinimumCutProperty[] = "quorvelMinimumCutToScreen";

// The screen that holds a point given in 64 bits; none for a point outside
// the 32-bit plane, which no screen reaches.
QScreen* screenAt(qint64 x, qint64 y) {
    constexpr qint64 lowest = std::numeric_limits<int>::min();
    constexpr qint64 highest = std::numeric_limits<int>::max();
    if (x < lowest || x > highest || y < lowest || y > highest) {
        return nullptr;
    }
    return QGuiApplication::screenAt(QPoint(int(x), int(y)));
}

// Keeps `value` between `lowest` and `highest`; when the range is empty (a
// frame larger than the area), the lower end wins, so the frame's top left
// stays visible.
qint64 within(qint64 value, qint64 lowest, qint64 highest) {
    return std::max(lowest, std::min(value, highest));
}

QSize frameExtra(const QWidget& window) {
    // Known once the window exists on the desktop; before, no frame is counted.
    return window.frameGeometry().size() - window.size();
}

bool desktopDecidesBounds(const QWidget& window) {
    return (window.windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) != 0;
}

// The minimum client size the window may have on `room`: what its layout and
// the program ask, cut to the room when it is larger, and given back to the
// layout once it fits.
QSize minimumWithin(QWidget& window, QSize room) {
    const bool cut = window.property(kMinimumCutProperty).toBool();
    QSize needed = window.minimumSizeHint().expandedTo(QSize(0, 0));
    if (!cut) {
        needed = needed.expandedTo(window.minimumSize());
    }
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        if (cut) {
            window.setProperty(kMinimumCutProperty, QVariant());
            // No explicit minimum any more: the layout sets its own again.
            window.setMinimumSize(0, 0);
            if (QLayout* layout = window.layout()) {
                layout->invalidate();
                layout->activate();
            }
        }
        return needed;
    }
    const QSize bounded = needed.boundedTo(room);
    window.setProperty(kMinimumCutProperty, true);
    window.setMinimumSize(bounded);
    return bounded;
}

void place(QWidget& window, const WantedBounds& bounds, bool moving, bool sizing) {
    const QSize extra = frameExtra(window);
    const WantedBounds frame{bounds.left, bounds.top, bounds.width + extra.width(),
                             bounds.height + extra.height()};
    const QRect area = availableAreaFor(frame);
    const QSize room = area.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                                      : (area.size() - extra).expandedTo(QSize(0, 0));
    const QSize minimum = minimumWithin(window, room);
    if (desktopDecidesBounds(window)) {
        return;
    }
    const QRect fitted = boundsWithin(area, frame, minimum + extra);
    const QSize size = fitted.size() - extra;
    if (moving && window.pos() != fitted.topLeft()) {
        window.move(fitted.topLeft());
    }
    if (sizing && window.size() != size) {
        window.resize(size);
    }
}

class ShowWatcher : public QObject {
  public:
    explicit ShowWatcher(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            keepWithinScreen(window_);
        }
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

QRect availableAreaFor(const WantedBounds& frame) {
    // Where the desktop itself would put the window: the screen under the
    // frame's centre. A frame too large for that to mean anything keeps at
    // least the screen its top left corner is on.
    const qint64 centreX = frame.left + std::max<qint64>(frame.width, 0) / 2;
    const qint64 centreY = frame.top + std::max<qint64>(frame.height, 0) / 2;
    QScreen* screen = screenAt(centreX, centreY);
    if (screen == nullptr) {
        screen = screenAt(frame.left, frame.top);
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect boundsWithin(const QRect& area, const WantedBounds& wanted, QSize minimum) {
    if (area.isEmpty()) {
        const qint64 width = within(wanted.width, minimum.width(), QWIDGETSIZE_MAX);
        const qint64 height = within(wanted.height, minimum.height(), QWIDGETSIZE_MAX);
        return QRect(int(within(wanted.left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)),
                     int(within(wanted.top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)), int(width),
                     int(height));
    }
    const QSize lowest = minimum.expandedTo(QSize(0, 0)).boundedTo(area.size());
    const qint64 width = within(wanted.width, lowest.width(), area.width());
    const qint64 height = within(wanted.height, lowest.height(), area.height());
    const qint64 left = within(wanted.left, area.x(), qint64(area.x()) + area.width() - width);
    const qint64 top = within(wanted.top, area.y(), qint64(area.y()) + area.height() - height);
    return QRect(int(left), int(top), int(width), int(height));
}

QSize roomOnScreen(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect area = availableAreaFor({frame.x(), frame.y(), frame.width(), frame.height()});
    if (area.isEmpty()) {
        return {};
    }
    return (area.size() - frameExtra(window)).expandedTo(QSize(0, 0));
}

void placeWithinScreen(QWidget& window, const WantedBounds& bounds) {
    place(window, bounds, true, true);
}

void keepWithinScreen(QWidget& window) {
    const bool shown = window.isVisible();
    place(window, {window.x(), window.y(), window.width(), window.height()},
          shown || window.testAttribute(Qt::WA_Moved),
          shown || window.testAttribute(Qt::WA_Resized));
}

void keepWithinScreenWhenShown(QWidget& window) {
    window.installEventFilter(new ShowWatcher(window));
}

}  // namespace quorvel::translation
