#pragma once

class QTableView;

namespace quorvel::browser {

// The look and handling both issue grids share: column titles, a row indicator
// column, lines between cells, columns the user can resize, the arrow keys
// between cells and Tab on to the next control, read-only, one whole row
// selected at a time, whole rows on screen. With keepSelectionShown the selected row stays
// highlighted while the grid does not have the focus.
void configureIssueGrid(QTableView& grid, bool keepSelectionShown);

// A hand pointer over the grid's title row, the normal arrow over the cells.
void showHandOverTitles(QTableView& grid);

}  // namespace quorvel::browser
