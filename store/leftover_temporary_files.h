#pragma once

#include <QString>

#include <chrono>

namespace quorvel::store {

// A write of the atomic file writer that was cut short by a kill or a power
// cut leaves its temporary file ("<name>.tmp-<pid>-<number>") behind; nothing
// else ever removes it.
//
// Removes from `folder` every regular file whose name has exactly that form
// and that was last changed before `changedBefore`, so that a write still
// going on in another process keeps its file. Folders, links and files of any
// other name are left alone; so is everything in the folders below. A folder
// that is missing or cannot be read removes nothing. Gives how many files
// were removed.
int removeLeftoverTemporaryFiles(const QString& folder,
                                 std::chrono::system_clock::time_point changedBefore);

}  // namespace quorvel::store
