/*
 * Places the buttons in one row. Adding a button and resizing the bar both end in placeButtons,
 * which takes the order from buttons_ and the widths and left edges from button_bar_layout.
 */
#include "app/button_bar.h"

#include "app/button_bar_layout.h"

#include <QAbstractButton>
#include <QResizeEvent>

namespace quorvel::app {

namespace {
constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 40;
}  // namespace

ButtonBar::ButtonBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kButtonBarHeight);
    // The desktop's button-shadow colour; following the palette role keeps it
    // right when the desktop's colours change.
    setBackgroundRole(QPalette::Dark);
    // Without this the role above has no effect and the parent's background shows through.
    setAutoFillBackground(true);
}

void ButtonBar::addButton(QAbstractButton* button) {
    // The bar now owns the button through Qt; buttons_ only points at it.
    button->setParent(this);
    buttons_.push_back(button);
    placeButtons();
}

void ButtonBar::placeButtons() {
    const int width = buttonBarButtonWidth(this->width());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(buttonBarButtonLeft(static_cast<int>(i), width), kButtonTop, width,
                                 kButtonHeight);
    }
}

void ButtonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

}  // namespace quorvel::app
