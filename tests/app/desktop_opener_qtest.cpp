#include "app/desktop_opener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void init() { QVERIFY(folder_.isValid()); }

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
        QTRY_VERIFY(QFile::exists(folder_.filePath("done")));
        QCOMPARE(arguments(), (QStringList{"1", argument}));
        if (reason.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(reports.isEmpty());
        } else {
            QTRY_COMPARE(reports.size(), 1);
            QCOMPARE(reports[0].target, QStringLiteral("/tmp/a b;rm -rf x"));
            QCOMPARE(reports[0].reason, reason);
        }
    }

    void aMissingOpenerIsToldAtOnce() {
        QList<Report> reports;
        DesktopOpener opener(
            [&](const QString& t, const QString& r) {
                reports.append({t, r});
            },
            folder_.filePath("no-such-opener"));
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
        const QString path = folder_.filePath("opener");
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

    QStringList arguments() const {
        QFile file(folder_.filePath("args"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder_;
};

QTEST_MAIN(DesktopOpenerTest)
#include "desktop_opener_qtest.moc"
