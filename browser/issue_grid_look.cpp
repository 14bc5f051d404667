#include "browser/issue_grid_look.h"

#include "browser/grid_focus_exit.h"
#include "browser/top_row_whole.h"

#include <QHeaderView>
#include <QTableView>

namespace quorvel::browser {

void configureIssueGrid(QTableView& grid, bool keepSelectionShown) {
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrow keys move between the cells, and Tab, like Ctrl+Tab, leaves
    // for the next control: a keyboard user is never held in the grid.
    grid.setTabKeyNavigation(false);
    letCtrlTabLeaveGrid(grid);
    grid.setShowGrid(true);
    grid.setWordWrap(false);
    grid.horizontalHeader()->setVisible(true);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.horizontalHeader()->setHighlightSections(false);
    grid.verticalHeader()->setVisible(true);
    // Fixed rows: a grid of a million rows never measures them.
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Whole rows also at the end of the table, where the current record
    // stands after an opening.
    keepTopRowWhole(grid);
    grid.verticalHeader()->setHighlightSections(true);
    grid.verticalHeader()->setMinimumWidth(12);
    if (keepSelectionShown) {
        QPalette palette = grid.palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
        grid.setPalette(palette);
    } else {
        QPalette palette = grid.palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
        grid.setPalette(palette);
    }
}

void showHandOverTitles(QTableView& grid) {
    grid.horizontalHeader()->setCursor(Qt::PointingHandCursor);
    grid.viewport()->setCursor(Qt::ArrowCursor);
}

}  // namespace quorvel::browser
