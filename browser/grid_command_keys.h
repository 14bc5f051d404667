#pragma once

class QAbstractButton;
class QAbstractItemView;

namespace quorvel::browser {

// The buttons of a grid's side that its keys press.
struct GridCommandButtons {
    QAbstractButton* add = nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
};

// In the grid, Insert presses the side's Add button, Enter and F2 its Edit
// button and Delete its Delete button, as a click would, so a key runs the
// command by the same way as the mouse, and only while that button is
// enabled. A key whose button is disabled does nothing else either.
void letKeysPressGridButtons(QAbstractItemView& grid, GridCommandButtons buttons);

}  // namespace quorvel::browser
