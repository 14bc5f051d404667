#pragma once

#include <QCheckBox>
#include <QKeyEvent>

namespace quorvel::editors {

// A check box that shows a state the program sets and that the user can
// neither tick nor clear: clicks miss it and keys pass it by. It still looks
// like an ordinary check box and is read by screen readers.
class ReadOnlyCheckBox : public QCheckBox {
  public:
    explicit ReadOnlyCheckBox(const QString& text, QWidget* parent = nullptr)
        : QCheckBox(text, parent) {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    bool hitButton(const QPoint&) const override { return false; }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace quorvel::editors
