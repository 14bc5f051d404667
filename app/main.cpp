#include "app/program_entry.h"
#include "app/quorvel_application.h"
#include "app/single_instance_lock.h"
#include "app/startup_sequence.h"
#include "store/program_folder_choice.h"
#include "translation/tlangcore.h"

#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>

#include <unistd.h>

#include <exception>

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
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const quorvel::store::ProgramFolderChoice choice = quorvel::store::chooseProgramFolder(
        executableFolder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        ::access(QFile::encodeName(executableFolder).constData(), W_OK) == 0);
    if (!choice.layOutFrom.isEmpty()) {
        try {
            quorvel::store::layOutMissingFiles(choice.layOutFrom, choice.folder);
        } catch (const std::exception& failure) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvel"),
                            QStringLiteral("Exception: ") + QString::fromUtf8(failure.what()),
                            QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return 1;
        }
    }
    return quorvel::app::runProgram(application, choice.folder,
                                    quorvel::app::programStartupSequence());
}
