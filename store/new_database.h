#pragma once

// Free of Qt: "quorvel-dbf new-database" and Open Database make a new issue
// database through the same steps.

#include <string>
#include <vector>

namespace quorvel::store {

// What createIssueDatabase did, as file names in the folder.
struct NewIssueDatabase {
    // The tables made, main table first.
    std::vector<std::string> created;
    // A sub-issue table that was there already, spelt as it is in the folder.
    std::vector<std::string> kept;
};

// Makes an issue database in `folder`, which must exist: an empty Maindb.dbf
// and, unless one is there already (in any letter case; its records stay), an
// empty Subdb.dbf, both of the issue tables' layouts. A Maindb.dbf there
// already is refused, as is a folder that does not exist. When a table cannot
// be made whole, the ones made are removed again: the folder stays as it was.
NewIssueDatabase createIssueDatabase(const std::string& folder);

}  // namespace quorvel::store
