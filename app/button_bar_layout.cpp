#include "app/button_bar_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {
constexpr int kLeftMargin = 5;
constexpr int kGap = 4;
// 5 on the left, six gaps of 4, and 6 left over on the right.
constexpr int kWidthTakenByGaps = 35;
}  // namespace

int buttonBarButtonWidth(int barWidth) {
    const double share = static_cast<double>(barWidth - kWidthTakenByGaps) / kButtonBarButtonCount;
    return std::max(0, static_cast<int>(std::lround(share)));
}

int buttonBarButtonLeft(int index, int buttonWidth) {
    return kLeftMargin + index * (buttonWidth + kGap);
}

int buttonBarWidthFor(int buttonWidth) {
    if (buttonWidth <= 0) {
        return 0;
    }
    // The share rounds to the nearest integer: it reaches the width from
    // half a pixel below it on.
    const int width =
        kWidthTakenByGaps + kButtonBarButtonCount * buttonWidth - kButtonBarButtonCount / 2;
    return std::max(0, width);
}

}  // namespace quorvel::app
