#include "app/program_entry.h"
#include "app/quorvel_application.h"
#include "app/single_instance_lock.h"
#include "app/startup_sequence.h"
#include "store/program_folder.h"
#include "translation/tlangcore.h"

int main(int argc, char** argv) {
    // One copy per user: a second start ends at once, before any window or
    // even the application object exists.
    const quorvel::app::SingleInstanceLock lock(quorvel::app::defaultLockFilePath());
    if (lock.outcome() == quorvel::app::SingleInstanceLock::Outcome::HeldElsewhere) {
        return 0;
    }
    if (!lock.acquired()) {
        return 1;
    }

    // The translation core lives from here to the end, before and after
    // every window.
    const quorvel::translation::TLangCore langCore;
    quorvel::app::QuorvelApplication application(argc, argv);
    const QString programFolder =
        quorvel::store::withTrailingSeparator(QCoreApplication::applicationDirPath());
    return quorvel::app::runProgram(application, programFolder,
                                    quorvel::app::programStartupSequence());
}
