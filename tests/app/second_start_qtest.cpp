#include "app/single_instance_lock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the real program twice: the second copy must end at once, silently
// and successfully, while the first goes on running.
class SecondStartTest : public QObject {
    Q_OBJECT

  private slots:
    void secondCopyEndsAtOnceWhileTheFirstRuns();

  private:
    static void startProgram(QProcess& process, const QString& program,
                             const QString& runtimeFolder);
};

void SecondStartTest::startProgram(QProcess& process, const QString& program,
                                   const QString& runtimeFolder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.start();
}

void SecondStartTest::secondCopyEndsAtOnceWhileTheFirstRuns() {
    // The program runs in a program folder of its own and with a runtime
    // folder of its own, so a developer's running copy is never disturbed.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath("quorvel");
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_PROGRAM_BINARY), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString runtimeFolder = folder.filePath("run");
    QVERIFY(QDir().mkpath(runtimeFolder));
    const std::string lockPath = (runtimeFolder + "/Quorvel.lock").toStdString();

    QProcess first;
    startProgram(first, program, runtimeFolder);
    QVERIFY(first.waitForStarted(10000));
    // Wait until the first copy holds the lock (without taking it ourselves
    // for longer than a moment).
    QElapsedTimer waited;
    waited.start();
    bool held = false;
    while (!held && waited.elapsed() < 30000 && first.state() == QProcess::Running) {
        held = quorvel::app::SingleInstanceLock(lockPath).outcome() ==
               quorvel::app::SingleInstanceLock::Outcome::HeldElsewhere;
        if (!held) {
            QTest::qWait(20);
        }
    }
    QVERIFY2(held, "the first copy never took the lock");

    QProcess second;
    startProgram(second, program, runtimeFolder);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());

    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(10000));

    // The lock went with the killed process: the next start may run.
    QCOMPARE(quorvel::app::SingleInstanceLock(lockPath).outcome(),
             quorvel::app::SingleInstanceLock::Outcome::Acquired);
}

QTEST_GUILESS_MAIN(SecondStartTest)
#include "second_start_qtest.moc"
