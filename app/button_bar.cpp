#include "app/button_bar.h"

#include "app/button_bar_layout.h"

#include <QAbstractButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace quorvel::app {

namespace {
constexpr int kButtonTop = 8;
constexpr int kButtonHeight = 40;
// Wider than any button needs for a caption of a few words.
constexpr int kWidestButton = 4096;

// Whether the button shows its caption whole at that width, wrapped as a
// bar button wraps it.
bool showsCaptionWhole(const QAbstractButton& button, int width) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(0, 0, width, kButtonHeight);
    const QRect area =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QRect text = button.fontMetrics().boundingRect(
        area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button.text());
    return text.width() <= area.width() && text.height() <= area.height();
}

// The narrowest width at which the button shows its caption whole; a wider
// button never shows less of it.
int narrowestWholeWidth(const QAbstractButton& button) {
    int tooNarrow = 0;
    int wide = kWidestButton;
    while (wide - tooNarrow > 1) {
        const int middle = (tooNarrow + wide) / 2;
        if (showsCaptionWhole(button, middle)) {
            wide = middle;
        } else {
            tooNarrow = middle;
        }
    }
    return wide;
}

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

QSize ButtonBar::minimumSizeHint() const {
    int button = 0;
    for (const QAbstractButton* each : buttons_) {
        button = std::max(button, narrowestWholeWidth(*each));
    }
    // The common width the rule gives is at least `button` from this bar
    // width on.
    return {buttonBarWidthFor(button), kButtonBarHeight};
}

bool ButtonBar::event(QEvent* event) {
    // A button's new caption or font asks the bar for a new layout, and with
    // it the window for a new minimum.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void ButtonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

}  // namespace quorvel::app
