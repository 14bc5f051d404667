#pragma once

#include <QDialog>

// The settings dialog: created once at start-up, hidden, and shown modally
// by the main window's Settings button.
class Tsettingfrm : public QDialog {
    Q_OBJECT
  public:
    explicit Tsettingfrm(QWidget* parent = nullptr);
};

namespace quorvel::settings {
using ::Tsettingfrm;
}  // namespace quorvel::settings
