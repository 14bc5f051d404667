#pragma once

#include <QString>

namespace quorvel::app {

// Removes the temporary files that writes cut short by a kill or a power cut
// left in the folders the program writes its files to: the program folder,
// its language folder and its backup folder (each found whatever the letter
// case of its name). Only the atomic writer's own temporary files older than
// a minute go (store/leftover_temporary_files.h), so a write still going on
// elsewhere keeps its file. Never fails: a folder it cannot read is passed
// over.
void removeLeftoverTemporaryFiles(const QString& programFolder);

}  // namespace quorvel::app
