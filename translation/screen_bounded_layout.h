#pragma once

#include "translation/screen_fit.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace quorvel::translation {

// A window's top-level layout whose size hint and minimum never exceed the
// room the window has on its screen. A dialog that takes its size from its
// contents (a fixed-size one above all, which its layout sizes at every
// change) would otherwise grow with a language file's fonts and captions
// beyond any screen; bounded, the contents are squeezed instead.
template <typename Layout>
class ScreenBoundedLayout : public Layout {
  public:
    using Layout::Layout;

    QSize sizeHint() const override { return Layout::sizeHint().boundedTo(room()); }
    QSize minimumSize() const override { return Layout::minimumSize().boundedTo(room()); }
    int heightForWidth(int width) const override {
        return std::min(Layout::heightForWidth(width), room().height());
    }
    int minimumHeightForWidth(int width) const override {
        return std::min(Layout::minimumHeightForWidth(width), room().height());
    }

  private:
    // The window's room on its screen less the window's own contents margins,
    // which the window adds around its layout.
    QSize room() const {
        const QWidget* owner = this->parentWidget();
        if (owner == nullptr) {
            return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        }
        const QSize screen = roomOnScreen(*owner->window());
        if (screen.isEmpty()) {
            return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
        }
        const QMargins margins = owner->contentsMargins();
        return (screen - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
            .expandedTo(QSize(0, 0));
    }
};

}  // namespace quorvel::translation
