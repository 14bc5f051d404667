#pragma once

class QListWidget;

namespace quorvel::app {

// Makes a list of detail lines (the subject and the details of the record a
// grid shows, under the grid) show every line whole: a line longer than the
// list is cut at its end with an ellipsis, never scrolled out of sight, and
// its whole text is its tool tip, shown as plain text whatever it holds. The
// tips follow the lines as they are filled and headed anew.
void showDetailLinesWhole(QListWidget& lines);

}  // namespace quorvel::app
