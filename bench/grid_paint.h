#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QWidget>

namespace quorvel::bench {

// Paints a grid now, as the screen would after a step, so that a timed step
// includes what the user waits for.
inline void paint(QAbstractItemView* grid) {
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
}

}  // namespace quorvel::bench
