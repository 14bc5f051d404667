#include "app/desktop_opener.h"

#include "store/program_texts.h"

#include <QProcess>
#include <QStandardPaths>

namespace quorvel::app {

namespace {

using store::shownText;
namespace texts = store::texts;

// The exit statuses xdg-open documents besides 0 (success).
constexpr int kFileNotFound = 2;

}  // namespace

DesktopOpener::DesktopOpener(Report report, QString opener, QObject* parent)
    : QObject(parent), report_(std::move(report)), opener_(std::move(opener)) {}

DesktopOpener::~DesktopOpener() {
    // Destroying a running QProcess kills it, and with it the editor or
    // browser that the opener may still be waiting for. Such a process is let
    // go instead: it outlives the program, as a program the desktop started.
    for (QProcess* process : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (process->state() != QProcess::NotRunning) {
            process->disconnect(this);
            process->setParent(nullptr);
            // Reaped and freed when it ends while the program still runs.
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
        }
    }
}

QString DesktopOpener::reasonForExitStatus(int status) {
    if (status == kFileNotFound) {
        return shownText(texts::kOpenedFileMissing);
    }
    return shownText(texts::kOpenedWithoutProgram);
}

bool DesktopOpener::open(const QString& argument, const QString& target) {
    const QString program = QStandardPaths::findExecutable(opener_);
    if (program.isEmpty()) {
        report_(target, shownText(texts::kOpenerNotFound).arg(opener_));
        return false;
    }
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this,
            [this, process, target](int status, QProcess::ExitStatus exit) {
                process->deleteLater();
                if (exit != QProcess::NormalExit || status != 0) {
                    report_(target, exit == QProcess::NormalExit
                                        ? reasonForExitStatus(status)
                                        : shownText(texts::kOpenerStopped));
                }
            });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        report_(target, shownText(texts::kOpenerNotStarted).arg(opener_));
        return false;
    }
    return true;
}

}  // namespace quorvel::app
