#pragma once

#include <ostream>

#include "engine/code_page.h"
#include "tools/tool_options.h"

namespace quorvel::tools {

// info: the table's header and fields as one JSON object.
void runInfo(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out);
// list: one JSON object per visible record, in file order.
void runList(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out);
// count: the number of visible records.
void runCount(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out);

}  // namespace quorvel::tools
