#pragma once

#include <QString>

class QLineEdit;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class TextCodec;
}

namespace quorvel::editors {

class DatePicker;

// How both editors map their inputs to the fields of the current record.

// A character field of the current record as text in the table's code page.
QString fieldText(const engine::TDbfTable& table, int field, const store::TextCodec& codec);

// Writes `text`, in the table's code page, into a field of the record being
// edited.
void setFieldText(engine::TDbfTable& table, int field, const QString& text,
                  const store::TextCodec& codec);

// Writes the picker's date, when it is ticked, into a date field of the record
// being edited; an unticked picker empties the field.
void setDateField(engine::TDbfTable& table, int field, const DatePicker& picker);

// Gives a box whose text is too long to read at a glance (more than 30
// characters) its full text as pop-up hint; a shorter text has none.
void showLongTextHint(QLineEdit& box);

}  // namespace quorvel::editors
