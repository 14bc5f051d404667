#pragma once

#include <QString>

namespace quorvel::store {

// Where the program keeps its files. A folder laid out by the run script (or
// any folder the user may write that holds the program's files) is the
// program folder itself, as it always was. An install under /usr or /opt
// cannot be written, and an installed executable's folder (bin/) is no place
// for tables and settings even where root could write it: there the program
// folder is "Quorvel" in the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share), laid out at the first start from the installed files.
struct ProgramFolderChoice {
    QString folder;      // with a trailing "/"
    QString layOutFrom;  // the folder whose missing files are copied; empty: none
};

// An executable counts as installed when the shared files of an install
// ("../share/quorvel" beside its folder) exist and its own folder holds no
// settings file; `dataHome` is the user's data folder.
ProgramFolderChoice chooseProgramFolder(const QString& executableFolder, const QString& dataHome,
                                        bool executableFolderWritable);

// The install's shared files beside an executable's folder: "../share/quorvel".
QString installedDataFolder(const QString& executableFolder);

// Copies every file and folder of `from` into `to` that is missing there
// (matched without regard to letter case), creating `to` as needed; a file
// already there is never overwritten. Executables in `from` stay behind: the
// program itself is not one of its files. Throws quorvel::Exception
// ("Unable to write to <path>") when a copy fails.
void layOutMissingFiles(const QString& from, const QString& to);

}  // namespace quorvel::store
