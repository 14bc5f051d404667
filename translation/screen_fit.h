#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <algorithm>

class QWidget;

namespace quorvel::translation {

// Keeping the program's windows on the screen. A language file may give a
// window or any of its controls a size, a position or a font of any number a
// 32-bit integer holds, and the settings file restores the main window from
// numbers the user may have edited; a window of 16777215 pixels, or one whose
// fonts make it that large, takes gigabytes for its picture and minutes to
// draw. Every window therefore stays within the available area of its screen
// (the screen without the desktop's panels), and so does its minimum size.

// Font sizes a language file may set, in points; others are taken as the
// nearest of the two.
inline constexpr int kSmallestFontPoints = 4;
inline constexpr int kLargestFontPoints = 72;

// A frame's bounds as asked for. 64 bits, so that sums of any two 32-bit
// values are exact.
struct WantedBounds {
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
};

// The available area of the screen a frame with these bounds lands on: the
// screen under its centre, else the one under its top left corner, else the
// primary screen. Empty without any screen.
QRect availableAreaFor(const WantedBounds& frame);

// Bounds inside `area`, as near to `wanted` as it allows: the size between
// `minimum` (cut to the area first) and the area's size, then the position
// moved just enough to bring the whole frame inside. Without an area (empty),
// only the size is kept between the minimum and the largest widget size, and
// the position within that range either side of 0.
QRect boundsWithin(const QRect& area, const WantedBounds& wanted, QSize minimum);

// A size in points kept between kSmallestFontPoints and kLargestFontPoints.
inline int fontPointsWithin(qint64 points) {
    return int(std::clamp<qint64>(points, kSmallestFontPoints, kLargestFontPoints));
}

// The room a window's client area has on the screen it is on: the available
// area less the window's frame. Empty without any screen.
QSize roomOnScreen(const QWidget& window);

// Puts a window's frame at (left, top) and gives it the client size width x
// height, kept within the available area of the screen it lands on and at
// least its minimum size. A minimum larger than the area is cut to it first.
// A maximized, full-screen or minimized window keeps its place and size (the
// desktop decides them); only its minimum is cut.
void placeWithinScreen(QWidget& window, const WantedBounds& bounds);

// The same for the window's own place and size. A window that has not been
// shown yet keeps a place or a size that nobody gave it, so that a dialog is
// still centred over its parent and sized by its contents when it is shown.
void keepWithinScreen(QWidget& window);

// Keeps the window within its screen each time it is shown, when its frame
// and its place are known.
void keepWithinScreenWhenShown(QWidget& window);

}  // namespace quorvel::translation
