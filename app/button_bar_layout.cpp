/*
 * Plain arithmetic without state: the common width comes first, and the left edges are counted
 * from it.
 */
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

}  // namespace quorvel::app
