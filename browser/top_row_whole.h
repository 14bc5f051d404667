#pragma once

class QTableView;

namespace quorvel::browser {

// Keeps a grid's top row whole at the end of its rows. A grid that scrolls by
// rows aligns its last row with the bottom of its viewport once scrolled to
// the end, which cuts the top row in half whenever the viewport is not a whole
// number of rows high; the grid would open so on a current record at the end
// of the table. Instead the end of the scroll range shows the last rows under
// a whole top row, with the rest of the viewport left empty below them. Rows
// of one fixed height are assumed, as the issue grids have.
void keepTopRowWhole(QTableView& grid);

}  // namespace quorvel::browser
