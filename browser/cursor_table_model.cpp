#include "browser/cursor_table_model.h"

namespace quorvel::browser {

void CursorTableModel::announceCurrentRow() {
    const int row = currentRow();
    const int previous = indicatorRow_;
    indicatorRow_ = row;
    if (previous != row) {
        if (previous >= 0 && previous < rowCount()) {
            emit headerDataChanged(Qt::Vertical, previous, previous);
        }
        if (row >= 0) {
            emit headerDataChanged(Qt::Vertical, row, row);
        }
    }
    emit currentRowChanged(row);
}

}  // namespace quorvel::browser
