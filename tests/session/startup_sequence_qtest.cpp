#include "app/deferred_caption.h"
#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "translation/tlangcore.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using quorvel::app::Tmainfrm;
using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;

namespace {

// Compared in full with the text of the information box, so the wording here must match the
// program's exactly.
const QString kMissingDatabase = QStringLiteral(
    "Last used database can not be found or path has changed! Please open that manually again.");

QStringList textsOf(const QList<quorvel::widgets::DesktopCall>& calls) {
    QStringList texts;
    for (const auto& call : calls) {
        texts << call.arguments.last();
    }
    return texts;
}

}  // namespace

// The test object lives through all the tests, and with it the translation core that the windows
// rely on.
class StartupSequenceTest : public QObject {
    Q_OBJECT

    // The program's one translation core, as the entry creates it.
    const quorvel::translation::TLangCore langCore_;

  private slots:
    void firstStartWithoutSettings_data();
    void firstStartWithoutSettings();
    void reopeningFollowsTheDatabaseKeys_data();
    void reopeningFollowsTheDatabaseKeys();
    void language_data();
    void language();
    void serverList_data();
    void serverList();
    void windowPlacementIsRestored();
    void aBackupFolderThatCannotBeCreatedEndsTheSequence();
    void aSavedFilterTheTableRejectsEndsTheSequenceUnfiltered();
    void captionComesAboutASecondLater_data();
    void captionComesAboutASecondLater();
};

void StartupSequenceTest::firstStartWithoutSettings_data() {
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("no main table") << false;
    QTest::newRow("main table in the program folder") << true;
}

void StartupSequenceTest::firstStartWithoutSettings() {
    QFETCH(bool, withDatabase);
    ProgramFolder folder;
    if (withDatabase) {
        folder.createDatabase();
    }
    auto window = folder.start();
    auto& browser = window->issueBrowser();

    QCOMPARE(window->logOnName(), QStringLiteral("tester"));
    QCOMPARE(window->statusPanel(5)->text(), folder.path());
    QCOMPARE(window->pos(), QPoint(0, 0));
    QCOMPARE(window->size(), QSize(940, 740));
    QVERIFY(!window->isMaximized());
    QVERIFY(window->lowerPanelShown());

    QCOMPARE(folder.read(k::kDatabase, k::kDBOpen), withDatabase ? "1" : "<absent>");
    QCOMPARE(folder.read(k::kDatabase, k::kLastUsed), withDatabase ? "Maindb.dbf" : "<absent>");
    QCOMPARE(folder.read(k::kDatabase, k::kNeedBackup), QStringLiteral("1"));
    QCOMPARE(folder.read(k::kSettings, k::kOpenSite), QStringLiteral("1"));
    QCOMPARE(browser.mainTable().Active(), withDatabase);
    QCOMPARE(browser.subTable().Active(), withDatabase);
    if (withDatabase) {
        QCOMPARE(QString::fromStdString(browser.subTable().Filter()),
                 QStringLiteral("ISSUEID='START'"));
        QVERIFY(browser.subTable().Filtered());
        QCOMPARE(browser.subModel().rowCount(), 0);
        QCOMPARE(window->lb_projects->count(), 2);
        QVERIFY(!browser.mainTable().Filtered());
        QVERIFY(QFile::exists(folder.path("backup/Maindb.dbf")));
    }
    QCOMPARE(folder.services.calls(), (QList<quorvel::widgets::DesktopCall>{
                                          {"openUrl", {QString::fromLatin1(k::kWebSiteDefault)}}}));

    // The website is a first start's alone.
    folder.services.clearCalls();
    window.reset();
    window = folder.start();
    QVERIFY(folder.services.callsNamed("openUrl").isEmpty());
}

// The bytes are the body of the [Database] section. Each row must begin with "DBOpen=" and one
// digit, as the test cuts the expected value out of that position.
void StartupSequenceTest::reopeningFollowsTheDatabaseKeys_data() {
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("information");
    QTest::newRow("DBOpen 0 keeps the table closed")
        << QByteArray("DBOpen=0\n") << false << QStringList();
    QTest::newRow("a last database that is gone is told")
        << QByteArray("DBOpen=1\nLastUsed=gone.dbf\n") << false << QStringList{kMissingDatabase};
    // After C++ escaping the file holds db1\MAINDB.DBF: both the separator and the letter case
    // differ from the file on disk.
    QTest::newRow("a Windows path in a sub-folder")
        << QByteArray("DBOpen=1\nLastUsed=db1\\MAINDB.DBF\n") << true << QStringList();
}

void StartupSequenceTest::reopeningFollowsTheDatabaseKeys() {
    QFETCH(QByteArray, database);
    QFETCH(bool, opened);
    QFETCH(QStringList, information);
    ProgramFolder folder;
    folder.createDatabase();
    // A second database lies in the sub-folder. The tables in the program folder are there in
    // every row, so the "gone" row also shows that they are not opened as a substitute.
    folder.createDatabase("db1");
    folder.write("Quorvel.ini", "[Database]\n" + database);
    auto window = folder.start();

    QCOMPARE(window->issueBrowser().mainTable().Active(), opened);
    QCOMPARE(textsOf(folder.services.callsNamed("showInformation")), information);
    QVERIFY(folder.services.callsNamed("showError").isEmpty());
    // "DBOpen=" is seven characters long, so position 7 is the digit; start-up must leave it as it
    // was, even when the last database was not found.
    QCOMPARE(folder.read(k::kDatabase, k::kDBOpen), QString::fromLatin1(database.mid(7, 1)));
    if (opened) {
        QCOMPARE(window->dblocation->text(), folder.path("db1/Maindb.dbf"));
    } else {
        // Only the "gone" row has a LastUsed key; the name of the lost database stays saved.
        QCOMPARE(folder.read(k::kDatabase, k::kLastUsed),
                 information.isEmpty() ? "<absent>" : "gone.dbf");
    }
    // Start-up goes on after the information box: website and caption.
    QCOMPARE(folder.services.callsNamed("openUrl").size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), quorvel::app::finalCaption(false), 5000);
}

// The rows go from the saved language to langEnglish and then to whatever the folder offers. The
// expected name is the file name without ".lng"; in the row with another case it keeps the
// spelling of the settings, LANGGERMAN, not that of the file.
void StartupSequenceTest::language_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("language");
    const QStringList both{"langEnglish.lng", "langGerman.lng"};
    QTest::newRow("saved language")
        << QByteArray("Language=langGerman.lng\n") << both << "langGerman";
    QTest::newRow("saved language in another case")
        << QByteArray("Language=LANGGERMAN.LNG\n") << both << "LANGGERMAN";
    QTest::newRow("saved language gone")
        << QByteArray("Language=langFrench.lng\n") << both << "langEnglish";
    QTest::newRow("none saved") << QByteArray() << both << "langEnglish";
    // The language stays as the core chose it on taking the folder: the first
    // language found there.
    QTest::newRow("neither file") << QByteArray("Language=langFrench.lng\n")
                                  << QStringList{"langGerman.lng"} << "langGerman";
    QTest::newRow("no language file at all")
        << QByteArray("Language=langFrench.lng\n") << QStringList{} << "";
}

void StartupSequenceTest::language() {
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, files);
    QFETCH(QString, language);
    ProgramFolder folder;
    // The folder is created even when no language file goes into it, so the last row tests an
    // empty folder, not a missing one.
    folder.mkdir("language");
    for (const QString& file : files) {
        folder.write("language/" + file, "[Tmainfrm]\n");
    }
    folder.write("Quorvel.ini", "[Settings]\n" + settings);
    auto window = folder.start();
    QCOMPARE(window->lngmanager.LangsDir(), folder.path("language/"));
    QCOMPARE(window->lngmanager.CurrentLang(), language);
}

// Line ends are CR LF. The blank line in the middle counts as an entry, while the line end after
// the last address adds none, which gives three entries and not four.
void StartupSequenceTest::serverList_data() {
    QTest::addColumn<QByteArray>("servers");  // "-": no file
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no file") << QByteArray("-") << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("blank lines count") << QByteArray("http://a/\r\n\r\nhttp://b/\r\n")
                                       << QStringList{"http://a/", "", "http://b/"};
}

void StartupSequenceTest::serverList() {
    QFETCH(QByteArray, servers);
    QFETCH(QStringList, entries);
    ProgramFolder folder;
    // "-" stands for no file at all, so that a missing and an empty servers.txt can be told apart.
    if (servers != "-") {
        folder.write("servers.txt", servers);
    }
    auto window = folder.start();
    QStringList shown;
    for (int row = 0; row < window->serverlist->count(); ++row) {
        shown << window->serverlist->item(row)->text();
    }
    QCOMPARE(shown, entries);
    // The update button needs at least one entry, and then the first is preselected; an empty list
    // has current row -1.
    QCOMPARE(window->updatebtn->isEnabled(), !entries.isEmpty());
    QCOMPARE(window->serverlist->currentRow(), entries.isEmpty() ? -1 : 0);
}

void StartupSequenceTest::windowPlacementIsRestored() {
    struct Case {
        QByteArray position;
        bool maximized;
        bool lowerPanel;
    };
    // Only the exact "Yes" maximizes; "yes" does not. The lower panel is hidden by SubPanel=0 and
    // shown by 2 or when the key is absent.
    const Case cases[] = {
        {"FullSize=Yes\n", true, true},
        {"FullSize=yes\nSubPanel=0\n", false, false},
        {"FullSize=No\nSubPanel=2\n", false, true},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        // The lines of the case are added last, so they still belong to the [Position] section.
        folder.write("Quorvel.ini",
                     "[Position]\nTop=0x20\nLeft=15\nHeight=780\nWidth=1200\n"
                     "SubHeight=300\nLeftWidth=230\n" +
                         c.position);
        auto window = folder.start();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->isMaximized(), c.maximized);
        QCOMPARE(window->lowerPanelShown(), c.lowerPanel);
        // The offscreen screen is smaller than the window's layout, so a
        // maximized window squeezes its panels; the sizes are checked unmaximized.
        if (!c.maximized) {
            // Top is written as 0x20, which is 32, and QPoint takes Left first: (15, 32).
            QCOMPARE(window->pos(), QPoint(15, 32));
            QCOMPARE(window->size(), QSize(1200, 780));
            QCOMPARE(window->leftPanelWidth(), 230);
            // A hidden lower panel has no height worth comparing with the saved 300.
            if (c.lowerPanel) {
                QCOMPARE(window->lowerPanelHeight(), 300);
            }
        }
    }
}

// A regular file named "backup" stops the sequence at the backup step. The log-on name is already
// set by then, but the database is not opened although it lies ready, and neither the counter nor
// the website key is written.
void StartupSequenceTest::aBackupFolderThatCannotBeCreatedEndsTheSequence() {
    ProgramFolder folder;
    folder.createDatabase();
    folder.write("backup", "a file where the folder belongs");
    // Set before start(), since the name is taken over while the window is being created.
    folder.services.setLogOnName("anna");
    auto window = folder.start();

    QCOMPARE(textsOf(folder.services.callsNamed("showError")),
             QStringList{"Exception: Cannot create  " + folder.path("backup")});
    QCOMPARE(window->logOnName(), QStringLiteral("anna"));
    QVERIFY(!window->issueBrowser().mainTable().Active());
    QCOMPARE(folder.read(k::kDatabase, k::kNeedBackup), QStringLiteral("<absent>"));
    QCOMPARE(folder.read(k::kSettings, k::kOpenSite), QStringLiteral("<absent>"));
    QVERIFY(folder.services.callsNamed("openUrl").isEmpty());
    // Waits half as long again as the caption's delay; a timer started in spite of the error would
    // have changed the title by then.
    QTest::qWait(quorvel::app::kCaptionDelayMs * 3 / 2);
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvel"));
}

// The saved value is everything after the first equals sign, "PRODUCT=", a comparison without a
// right side. The table is opened before the filter is applied, so it stays open with all five
// records, while the website and the caption are never reached.
void StartupSequenceTest::aSavedFilterTheTableRejectsEndsTheSequenceUnfiltered() {
    ProgramFolder folder;
    folder.createDatabase();
    folder.write("Quorvel.ini",
                 "[Database]\nDBOpen=1\nLastUsed=Maindb.dbf\n"
                 "[SavedSession]\nFilteredState=1\nFilterString=PRODUCT=\n");
    auto window = folder.start();
    const QStringList errors = textsOf(folder.services.callsNamed("showError"));
    QCOMPARE(errors.size(), 1);
    // Only the kind of error is fixed here; the rest of the message is left open.
    QVERIFY2(errors.first().startsWith("EDatabaseError: "), qPrintable(errors.first()));
    QVERIFY(window->issueBrowser().mainTable().Active());
    QVERIFY(!window->issueBrowser().mainTable().Filtered());
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), 5);
    QVERIFY(folder.services.callsNamed("openUrl").isEmpty());
    QTest::qWait(quorvel::app::kCaptionDelayMs * 3 / 2);
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvel"));
}

void StartupSequenceTest::captionComesAboutASecondLater_data() {
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("caption");
    QTest::newRow("user") << false << QStringLiteral("Quorvel\u00AE v2.5");
    QTest::newRow("administrator") << true << QStringLiteral("^Quorvel\u00AE v2.5");
}

void StartupSequenceTest::captionComesAboutASecondLater() {
    QFETCH(bool, administrator);
    QFETCH(QString, caption);
    ProgramFolder folder;
    folder.services.setAdministrator(administrator);
    auto window = folder.start();
    // The timer cannot fire before the event loop runs, so the first title is still in place here;
    // QTRY_COMPARE_WITH_TIMEOUT then processes events until the caption changes.
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvel"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), caption, 5000);
    // The display name of the application is the same for both rows, without the "^".
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorvel\u00AE v2.5"));
}

// Creates the application and runs the slots; the .moc include is needed for the Q_OBJECT class
// above.
QTEST_MAIN(StartupSequenceTest)
#include "startup_sequence_qtest.moc"
