#pragma once

#include <QLabel>

namespace quorvel::editors {

// A caption that can be clicked, like the main-issue editor's "ID" caption,
// whose click closes the editor.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quorvel::editors
