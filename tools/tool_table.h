#pragma once

#include <memory>
#include <string>

#include "engine/table/dbf_table.h"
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

// How a command opens its table.
enum class TableAccess {
    // Read and write, exclusively, as the program does by default; with
    // --shared, shared with other writers (ShareDenyNone) under the lock
    // protocol, as the program does with "Share databases with other users".
    readWrite,
    // Read only, deny write: the file is never written, not even the
    // end-of-file marker at Close. Such a reader opens beside other readers
    // and beside shared writers (reading what they have written so far),
    // and keeps exclusive writers out while it reads, with or without
    // --shared. For the commands that only read.
    readOnly,
};

// makeToolTable, showing deleted records when options.all, opened with the
// given access.
std::unique_ptr<engine::TDbfNtxTable> openToolTable(const ToolOptions& options,
                                                    TableAccess access = TableAccess::readWrite);

// openToolTable for reading only (info, list, count, export).
std::unique_ptr<engine::TDbfNtxTable> openToolTableForReading(const ToolOptions& options);

}  // namespace quorvel::tools
