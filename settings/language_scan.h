#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::settings {

// The bare names (with extension, without folder) of every language file
// under `folder`: names ending in ".lng" in any letter case, first the files
// of a folder in the order the file system lists them, then each subfolder in
// turn, depth first. Folders are never listed, nor is any file or folder whose
// name begins with a dot. Equal names in different folders are listed once
// for each. A folder reached a second time through a link is not scanned
// again, so a link loop cannot make the scan endless. A missing folder gives
// an empty list.
QStringList scanLanguageFiles(const QString& folder);

}  // namespace quorvel::settings
