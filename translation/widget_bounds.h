#pragma once

#include <QSize>
#include <QtGlobal>

class QWidget;

namespace quorvel::translation {

// The place and size a language file gives a widget (Left, Top, Width,
// Height).
enum class Bound { Left, Top, Width, Height };

// Sets one bound of `widget`. A window keeps within the available area of its
// screen; a control keeps its size within its window's room.
void setBound(QWidget& widget, Bound bound, qint64 value);

// A size no larger than the room the widget's window has on its screen: no
// control needs more, and a larger one makes the window larger.
QSize boundedToRoom(const QWidget& widget, qint64 width, qint64 height = 0);

}  // namespace quorvel::translation
