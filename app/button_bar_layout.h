#pragma once

namespace quorvel::app {

// The main window's button bar shares its width among its seven buttons:
// each gets (bar width - 35) / 7 rounded, with 4 pixels between buttons and a
// 5-pixel margin on the left.
inline constexpr int kButtonBarButtonCount = 7;
inline constexpr int kButtonBarHeight = 56;

// The common button width for a bar of the given width; never negative, so a
// bar narrower than its margins gives empty buttons instead of invalid ones.
int buttonBarButtonWidth(int barWidth);

// The left edge of the button in place index (0 = first) for the given width.
int buttonBarButtonLeft(int index, int buttonWidth);

// The narrowest bar whose buttons get at least the given width.
int buttonBarWidthFor(int buttonWidth);

}  // namespace quorvel::app
