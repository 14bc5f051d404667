#pragma once

class QAbstractItemView;

namespace quorvel::browser {

// As on the desktop the program was first written for, Ctrl+Tab leaves a
// grid for the next control of the window and Ctrl+Shift+Tab for the
// previous one, also in a grid whose plain Tab moves between its cells and
// would otherwise keep a keyboard user inside it.
void letCtrlTabLeaveGrid(QAbstractItemView& grid);

}  // namespace quorvel::browser
