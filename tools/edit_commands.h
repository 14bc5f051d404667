#pragma once

#include <ostream>

#include "engine/code_page.h"
#include "tools/tool_options.h"

namespace quorvel::tools {

// append: one new record with the given field texts; prints its number.
void runAppend(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out);
// set: changes fields of one visible record.
void runSet(const ToolOptions& options, engine::CodePage& codePage);
// delete: marks one visible record deleted.
void runDelete(const ToolOptions& options);

}  // namespace quorvel::tools
