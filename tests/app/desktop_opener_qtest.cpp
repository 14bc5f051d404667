#include "app/desktop_opener.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using quorvel::app::DesktopOpener;

namespace {

struct Report {
    QString target;
    QString reason;
};

}  // namespace

class DesktopOpenerTest : public QObject {
    Q_OBJECT

  private slots:
    // A fresh folder for each case, so that no case sees the files an
    // earlier case's opener wrote.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void theOpenersExitStatusTellsWhetherAnythingOpened_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");  // empty: nothing reported
        QTest::newRow("opened") << 0 << QString();
        QTest::newRow("no such file") << 2 << "It does not exist.";
        QTest::newRow("no program for it")
            << 3 << "No program is set up to open it on this desktop.";
        QTest::newRow("the program failed")
            << 4 << "No program is set up to open it on this desktop.";
    }

    void theOpenersExitStatusTellsWhetherAnythingOpened() {
        QFETCH(int, status);
        QFETCH(QString, reason);
        QList<Report> reports;
        DesktopOpener opener(
            [&](const QString& t, const QString& r) {
                reports.append({t, r});
            },
            fakeOpener(status));
        // Blanks, a semicolon and a leading dash reach the opener as one
        // argument: nothing goes through a shell.
        const QString argument = QStringLiteral("file:///tmp/a b;rm -rf x");
        QVERIFY(opener.open(argument, QStringLiteral("/tmp/a b;rm -rf x")));
        QTRY_VERIFY(QFile::exists(folder_->filePath("done")));
        QCOMPARE(arguments(), (QStringList{"1", argument}));
        // The opener's end is seen and its process freed before the case
        // ends, however slow the machine is.
        QTRY_VERIFY(opener.findChildren<QProcess*>().isEmpty());
        if (reason.isEmpty()) {
            QVERIFY(reports.isEmpty());
        } else {
            QCOMPARE(reports.size(), 1);
            QCOMPARE(reports[0].target, QStringLiteral("/tmp/a b;rm -rf x"));
            QCOMPARE(reports[0].reason, reason);
        }
    }

    void anOpenerStillRunningOutlivesTheWindowAndIsFreedWhenItEnds() {
        QList<Report> reports;
        QPointer<QProcess> process;
        {
            DesktopOpener opener(
                [&](const QString& t, const QString& r) {
                    reports.append({t, r});
                },
                waitingOpener());
            QVERIFY(opener.open(QStringLiteral("file:///tmp/x"), QStringLiteral("/tmp/x")));
            const auto running = opener.findChildren<QProcess*>();
            QCOMPARE(running.size(), 1);
            process = running.first();
        }
        QVERIFY(!process.isNull());
        QCOMPARE(process->state(), QProcess::Running);
        QFile go(folder_->filePath("go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_VERIFY(QFile::exists(folder_->filePath("done")));
        QTRY_VERIFY(process.isNull());
        QVERIFY(reports.isEmpty());  // its owner is gone: nobody to tell
    }

    void aMissingOpenerIsToldAtOnce() {
        QList<Report> reports;
        DesktopOpener opener(
            [&](const QString& t, const QString& r) {
                reports.append({t, r});
            },
            folder_->filePath("no-such-opener"));
        QVERIFY(!opener.open(QStringLiteral("https://example.org/"),
                             QStringLiteral("https://example.org/")));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].target, QStringLiteral("https://example.org/"));
        QVERIFY(reports[0].reason.contains("was not found"));
    }

  private:
    // An opener that writes how many arguments it got and the first one,
    // then exits with `status`.
    QString fakeOpener(int status) {
        const QString path = folder_->filePath("opener");
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) {
            return {};
        }
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "dir=$(dirname \"$0\")\n"
                                    "printf '%s\\n' \"$#\" \"$1\" > \"$dir/args\"\n"
                                    ": > \"$dir/done\"\n"
                                    "exit %1\n")
                         .arg(status)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // An opener that waits until a file "go" appears, then ends with a
    // failure status.
    QString waitingOpener() {
        const QString path = folder_->filePath("opener");
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly)) {
            return {};
        }
        script.write(
            "#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            "while [ ! -e \"$dir/go\" ]; do sleep 0.02; done\n"
            ": > \"$dir/done\"\n"
            "exit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QStringList arguments() const {
        QFile file(folder_->filePath("args"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(DesktopOpenerTest)
#include "desktop_opener_qtest.moc"
