#pragma once

#include <string>
#include <vector>

#include "tools/tool_options.h"

namespace quorvel::tools {

// The fields of a named layout: "main", "sub" or "status".
std::vector<FieldSpec> schemaFields(const std::string& schema);

// create: a new empty table from --schema or --field; never replaces a file.
void runCreate(const ToolOptions& options);
// new-database: empty Maindb.dbf and Subdb.dbf in an existing folder; when
// either name is taken, neither is created.
void runNewDatabase(const ToolOptions& options);

}  // namespace quorvel::tools
