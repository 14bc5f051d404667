#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace quorvel::browser {

// Tells whether the user holds down a key that moves a grid's current row,
// and when the last one is let go. A key held down repeats: its presses come
// faster than any pause, but the desktop waits a while before the first
// repeat, and that wait is no pause of the user's. Only the keyboard's own
// presses count, not their repeats, nor the presses the program sends (the
// wheel's steps), which are never let go; a grid that loses the focus has
// every key let go, since their releases go elsewhere.
class HeldKeyWatch : public QObject {
    Q_OBJECT
  public:
    // Watches `grid`, which outlives the watch.
    explicit HeldKeyWatch(QWidget& grid, QObject* parent = nullptr);

    bool held() const { return !keys_.isEmpty(); }

  signals:
    // The last key held down was let go.
    void released();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void letGo(int key);

    QWidget& grid_;
    QSet<int> keys_;
};

}  // namespace quorvel::browser
