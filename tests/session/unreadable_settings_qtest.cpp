#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "tests/session/program_ending.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::endsTheProgram;
using quorvel::session_testing::leave;
using quorvel::session_testing::ProgramFolder;

namespace {

constexpr qint64 kNineMegabytes = 9 * 1024 * 1024;
const QByteArray kHugeFileStart = "[Settings]\nOpenSite=1\n[Position]\nWidth=333\n";

enum class Kind { Fifo, LinkToDevZero, Huge };

void make(Kind kind, const QString& path) {
    switch (kind) {
        case Kind::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            return;
        case Kind::LinkToDevZero:
            QVERIFY(QFile::link("/dev/zero", path));
            return;
        case Kind::Huge: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(kHugeFileStart), kHugeFileStart.size());
            QVERIFY(file.resize(kNineMegabytes));
            return;
        }
    }
}

bool isUntouched(Kind kind, const QString& path) {
    struct stat st {};
    switch (kind) {
        case Kind::Fifo:
            return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
        case Kind::LinkToDevZero:
            return QFileInfo(path).symLinkTarget() == "/dev/zero";
        case Kind::Huge: {
            QFile file(path);
            return QFileInfo(path).size() == kNineMegabytes && file.open(QIODevice::ReadOnly) &&
                   file.read(kHugeFileStart.size()) == kHugeFileStart;
        }
    }
    return false;
}

QStringList errorsOf(const ProgramFolder& folder) {
    QStringList texts;
    for (const auto& call : folder.services.callsNamed("showError")) {
        texts << call.arguments.last();
    }
    return texts;
}

}  // namespace

// A settings file that is not a regular file of at most 8 MB: the program
// starts at once on the defaults and says why, never replaces the file, and
// ends when it is left, saying once more that nothing was saved.
class UnreadableSettingsTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void startsOnTheDefaultsAndNeverReplacesIt_data();
    void startsOnTheDefaultsAndNeverReplacesIt();
};

void UnreadableSettingsTest::startsOnTheDefaultsAndNeverReplacesIt_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("byExit");
    QTest::newRow("FIFO, close") << Kind::Fifo << " is not a regular file" << false;
    QTest::newRow("FIFO, exit") << Kind::Fifo << " is not a regular file" << true;
    QTest::newRow("link to /dev/zero, close")
        << Kind::LinkToDevZero << " is not a regular file" << false;
    QTest::newRow("link to /dev/zero, exit")
        << Kind::LinkToDevZero << " is not a regular file" << true;
    QTest::newRow("9 MB, close") << Kind::Huge << " is larger than 8 MB" << false;
    QTest::newRow("9 MB, exit") << Kind::Huge << " is larger than 8 MB" << true;
}

void UnreadableSettingsTest::startsOnTheDefaultsAndNeverReplacesIt() {
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    QFETCH(bool, byExit);
    ProgramFolder folder;
    // A main table in the program folder would make a first start write.
    folder.createDatabase();
    const QString path = folder.path("Quorvel.ini");
    make(kind, path);

    auto window = folder.start();
    QCOMPARE(errorsOf(folder), QStringList{"Exception: " + path + reason});
    QCOMPARE(window->size(), QSize(940, 740));
    QVERIFY(!window->issueBrowser().mainTable().Active());
    QVERIFY(folder.services.callsNamed("openUrl").isEmpty());
    QVERIFY(isUntouched(kind, path));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(endsTheProgram([&] { leave(*window, byExit); }));
    QVERIFY(!window->isVisible());
    QCOMPARE(errorsOf(folder),
             (QStringList{"Exception: " + path + reason, "Exception: Unable to write to " + path}));
    QVERIFY(isUntouched(kind, path));
    QVERIFY(!QFile::exists(folder.path("maingrd.dat")));
}

QTEST_MAIN(UnreadableSettingsTest)
#include "unreadable_settings_qtest.moc"
