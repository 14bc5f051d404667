#include "app/button_bar_layout.h"

#include <gtest/gtest.h>

using namespace quorvel::app;

TEST(ButtonBarRule, SharesTheBarWidthAmongSevenButtons) {
    struct Case {
        int barWidth;
        int buttonWidth;
        int exitLeft;
    };
    const Case cases[] = {
        {1176, 163, 1007},  // (1176 - 35) / 7 = 163 exactly
        {971, 134, 833},    // 133.71 rounds up
        {984, 136, 845},    // 135.57 rounds up
        {40, 1, 35},        // 0.71 rounds up
        {37, 0, 29},        // 0.29 rounds down
        {35, 0, 29},        // nothing left for the buttons
        {0, 0, 29},         // narrower than the margins: empty, never negative
    };
    for (const Case& c : cases) {
        const int width = buttonBarButtonWidth(c.barWidth);
        EXPECT_EQ(width, c.buttonWidth) << "bar " << c.barWidth;
        EXPECT_EQ(buttonBarButtonLeft(kButtonBarButtonCount - 1, width), c.exitLeft)
            << "bar " << c.barWidth;
    }
}

TEST(ButtonBarRule, PlacesButtonsFourPixelsApartAfterAFivePixelMargin) {
    const int width = buttonBarButtonWidth(1176);
    const int expectedLefts[kButtonBarButtonCount] = {5, 172, 339, 506, 673, 840, 1007};
    for (int i = 0; i < kButtonBarButtonCount; ++i) {
        EXPECT_EQ(buttonBarButtonLeft(i, width), expectedLefts[i]) << "button " << i;
    }
    EXPECT_EQ(buttonBarButtonLeft(6, width) + width, 1170);  // right edge of "Exit"
}

TEST(ButtonBarRule, NarrowestBarGivesTheButtonsTheirWidth) {
    for (const int button : {1, 2, 57, 100, 163}) {
        const int bar = buttonBarWidthFor(button);
        EXPECT_GE(buttonBarButtonWidth(bar), button) << "button " << button;
        EXPECT_LT(buttonBarButtonWidth(bar - 1), button) << "button " << button;
        // Nothing is placed beyond the bar's right edge.
        EXPECT_LE(buttonBarButtonLeft(kButtonBarButtonCount - 1, button) + button, bar)
            << "button " << button;
    }
    EXPECT_EQ(buttonBarWidthFor(163), 1173);
    EXPECT_EQ(buttonBarWidthFor(0), 0);
}
