#pragma once

#include <QCheckBox>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quorvel::editors {

// A check box that shows a state the program sets and that the user can
// neither tick nor clear: clicks miss it and keys pass it by. It is drawn as a
// disabled box is, so that it looks as read-only as it is, yet it stays
// enabled for screen readers, which read its state.
class ReadOnlyCheckBox : public QCheckBox {
  public:
    explicit ReadOnlyCheckBox(const QString& text, QWidget* parent = nullptr)
        : QCheckBox(text, parent) {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
        painter.drawControl(QStyle::CE_CheckBox, option);
    }
    bool hitButton(const QPoint&) const override { return false; }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace quorvel::editors
