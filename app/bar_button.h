#pragma once

#include <QPushButton>

namespace quorvel::app {

// A button of the main window's button bar. The bar gives every button the
// same width whatever its caption, so a caption that does not fit on one line
// (a long one, or a translated one) wraps onto a second line instead of being
// cut off.
class BarButton : public QPushButton {
    Q_OBJECT
  public:
    BarButton(const QString& caption, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvel::app
