#pragma once

#include <QWidget>

class QLabel;

// The window shown while the program's windows are being created: no border,
// white, 264 x 148, centred on the screen, the name "Quorvel" in grey and
// three pictures.
class Tsplashfrm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 264;
    static constexpr int kClientHeight = 148;

    explicit Tsplashfrm(QWidget* parent = nullptr);

    // Shows the window centred on the primary screen and paints it at once,
    // before the event loop runs.
    void showAndPaint();

    QLabel* namelbl;
};

namespace quorvel::app {
using ::Tsplashfrm;
}  // namespace quorvel::app
