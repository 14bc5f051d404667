#pragma once

#include <string>
#include <string_view>

#include "engine/field_type.h"

namespace quorvel::engine {

// One field as the filter expression compiler sees it: where its bytes lie in
// a record and how they are to be read.
struct ExprField {
    int index = 0;      // position in the table, 0 = first descriptor
    std::string name;   // upper case, as read from the descriptor
    char letter = 'C';  // dBASE type letter
    int offset = 1;     // offset inside the record (deletion flag is byte 0)
    int length = 0;     // width in bytes
    int decimals = 0;
    FieldType dataType = FieldType::ftUnknown;
    int size = 0;  // the field's size as filter nodes carry it
};

// What a filter expression needs of the table that owns it. The table answers
// for the record that field reads currently see: the record under the
// visibility test while a filter runs, else the current record.
class ExprHost {
  public:
    virtual ~ExprHost() = default;
    // The field with this name, matched without regard to case; nullptr when
    // the table has no such field.
    virtual const ExprField* findField(std::string_view name) const = 0;
    // The table object's name, put in front of "Field '%s' not found".
    virtual std::string componentName() const = 0;
    // Bytes of the record that field reads see (deletion flag first), or
    // nullptr when there is none.
    virtual const unsigned char* recordBytes() const = 0;
    // Whether trailing blanks are cut from character values (TrimCType).
    virtual bool trimCType() const = 0;
    // The short date format used to read date text (as "dd/MM/yyyy").
    virtual std::string shortDateFormat() const = 0;
};

}  // namespace quorvel::engine
