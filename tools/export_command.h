#pragma once

#include "engine/code_page.h"
#include "tools/tool_options.h"

namespace quorvel::tools {

// export: writes the table's visible records (with --filter, those the filter
// lets through) to a document of the chosen format. The table is only read.
void runExport(const ToolOptions& options, engine::CodePage& codePage);

}  // namespace quorvel::tools
