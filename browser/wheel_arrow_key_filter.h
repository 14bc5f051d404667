#pragma once

#include <QObject>

namespace quorvel::browser {

// Turns every mouse-wheel event of the application into one press of the arrow
// key Up (wheel turned away from the user) or Down (towards the user, or no
// turn), delivered to the widget the wheel event was meant for. In a grid each
// wheel step thus moves the current row by one. Install it on the application.
class WheelArrowKeyFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorvel::browser
