#pragma once

#include <memory>
#include <string>

#include "engine/dbf_table.h"
#include "tools/tool_options.h"

namespace quorvel::tools {

// The date text of the tool, on the command line and in listings.
inline constexpr char kToolDateFormat[] = "yyyy-MM-dd";

// The table object's name in messages: the file's base name in lower case
// without its extension ("maindb" for "data/Maindb.dbf").
std::string tableNameForPath(const std::string& path);

// A table object set up as the program sets up its tables (read-write,
// exclusive, Clipper locks, deleted records hidden, trailing blanks trimmed),
// not yet open. The name is options.tableName or the one of the path.
std::unique_ptr<engine::TDbfNtxTable> makeToolTable(const ToolOptions& options);

// makeToolTable, showing deleted records when options.all, and opened.
std::unique_ptr<engine::TDbfNtxTable> openToolTable(const ToolOptions& options);

}  // namespace quorvel::tools
