#include "app/leftover_sweep.h"

#include "app/startup_backup.h"
#include "store/leftover_temporary_files.h"
#include "store/program_folder.h"

#include <chrono>

namespace quorvel::app {

namespace {

constexpr char kLanguageFolderName[] = "language";
// A write that has not touched its temporary file for this long is no longer
// going on: even a table copied to the backup folder writes every moment.
constexpr std::chrono::minutes kLeftoverAge{1};

}  // namespace

void removeLeftoverTemporaryFiles(const QString& programFolder) {
    const auto changedBefore = std::chrono::system_clock::now() - kLeftoverAge;
    for (const QString& folder :
         {programFolder,
          store::findIgnoringCase(programFolder, QString::fromLatin1(kLanguageFolderName)),
          store::findIgnoringCase(programFolder, QString::fromLatin1(kBackupFolderName))}) {
        store::removeLeftoverTemporaryFiles(folder, changedBefore);
    }
}

}  // namespace quorvel::app
