#pragma once

#include <QVariant>

namespace quorvel::browser {

// What a column layout sets for the columns of a grid beyond their values: the
// title's caption, alignment, font, background and text colour, and the same
// for the cells. The grid model asks it for each column by the column's field
// position; the row colours of the cell drawing are laid over what it gives.
class ColumnLook {
  public:
    virtual ~ColumnLook() = default;
    // An invalid value leaves the model's own (a language's title or the
    // field name as caption).
    virtual QVariant titleData(int field, int role) const = 0;
    // Asked for every role but the cell's text.
    virtual QVariant cellData(int field, int role) const = 0;
};

}  // namespace quorvel::browser
