#pragma once

class QAbstractItemView;

namespace quorvel::browser {

// A grid whose Tab key moves between its cells would keep a keyboard user
// inside it. As on the desktop the program was first written for, Ctrl+Tab
// then leaves the grid for the next control of the window, and
// Ctrl+Shift+Tab for the previous one; plain Tab still moves between cells.
void letCtrlTabLeaveGrid(QAbstractItemView& grid);

}  // namespace quorvel::browser
