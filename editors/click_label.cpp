/*
 * Emits clicked() for a left-button release that ends inside the label, after QLabel's own
 * handling.
 */
#include "editors/click_label.h"

#include <QMouseEvent>

namespace quorvel::editors {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace quorvel::editors
