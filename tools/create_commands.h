#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/tool_options.h"

namespace quorvel::tools {

// The fields of a named layout: "main", "sub" or "status".
std::vector<FieldSpec> schemaFields(const std::string& schema);

// create: a new empty table from --schema or --field; never replaces a file.
void runCreate(const ToolOptions& options);
// new-database: empty Maindb.dbf and Subdb.dbf in an existing folder, a
// Subdb.dbf there already kept; prints what it made and kept as one JSON
// object. A Maindb.dbf there already is refused and nothing is made.
void runNewDatabase(const ToolOptions& options, std::ostream& out);

}  // namespace quorvel::tools
