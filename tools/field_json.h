#pragma once

#include <string>

#include "engine/code_page.h"
#include "engine/table/dbf_table.h"

namespace quorvel::tools {

// The current record's value of a field as JSON: C a string without trailing
// blanks, D "YYYY-MM-DD" (the table's date format must be the tool's), N and F
// a number, L true or false; null for a blank field and for any other kind.
std::string fieldValueJson(const engine::TDbfTable& table, int field, engine::CodePage& codePage);

// {"recno":N,"deleted":B,"fields":{"NAME":value,...}} for the current record.
std::string recordJson(engine::TDbfTable& table, engine::CodePage& codePage);

}  // namespace quorvel::tools
