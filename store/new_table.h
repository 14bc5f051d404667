#pragma once

// Free of Qt: the command-line tool and the program both make tables with it.

#include <string>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::store {

// The name of the file in `folder` that is `name` without regard to letter
// case (the program finds its tables that way, so such a file is the same
// table to it); empty when there is none or the folder cannot be read. An
// exact match wins over the others.
std::string existingNameIgnoringCase(const std::string& folder, const std::string& name);

// Writes the empty table that `table` describes (its DBFFileName and field
// definitions) into a file that must be new: a file of that name in any
// letter case is refused with "File "..." already exists", and the name is
// claimed with an exclusive create first, so a file that appears meanwhile is
// not truncated either. A table that cannot be written whole is removed
// again, so a failure leaves the folder as it was.
void createNewTableFile(engine::TDbfTable& table);

// `folder` and `name` joined with one "/".
std::string joinedPath(const std::string& folder, const std::string& name);

}  // namespace quorvel::store
