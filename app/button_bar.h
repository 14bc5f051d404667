#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace quorvel::app {

// The bar along the main window's top edge. Its buttons are placed by hand
// rather than by a layout because their widths follow one fixed rule at every
// resize (see button_bar_layout.h).
class ButtonBar : public QWidget {
    Q_OBJECT
  public:
    explicit ButtonBar(QWidget* parent = nullptr);

    // Adds the next button, in place order.
    void addButton(QAbstractButton* button);
    // Places every button for the bar's current width.
    void placeButtons();

    // The narrowest bar whose buttons show their captions whole, wrapped
    // onto as many lines as a button holds; the window is never made
    // narrower.
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<QAbstractButton*> buttons_;
};

}  // namespace quorvel::app
