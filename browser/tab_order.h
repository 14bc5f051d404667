#pragma once

class QWidget;

namespace quorvel::browser {

// Chains Tab through the controls of `window` in the order its layouts show
// them: a column from top to bottom, a row from left to right, a grid row by
// row; Shift+Tab goes the same way back, and after the last control Tab comes
// round to the first. A tab widget's bar is followed by its pages, a
// splitter's parts follow one another, and a control without a layout of its
// own (a bar whose buttons are placed by hand) is followed by its children in
// the order they were made. A control that passes the focus on to a part of
// its own (a date picker to its tick box) keeps the order of its parts.
// Hidden and disabled controls keep their place: Tab passes them by while
// they stay so. Run once the window's controls are all laid out.
void setTabOrderFromLayout(QWidget& window);

}  // namespace quorvel::browser
