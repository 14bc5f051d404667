#include "app/tmainfrm.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "store/settings_keys.h"
#include "tests/session/session_fixture.h"
#include "tests/support/unreadable_small_files.h"
#include "translation/tlangcore.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

using quorvel::session_testing::ProgramFolder;
namespace k = quorvel::store::keys;
namespace test = quorvel::test;

namespace {

QStringList errorsShown(const ProgramFolder& folder) {
    QStringList texts;
    for (const auto& call : folder.services.callsNamed("showError")) {
        texts << call.arguments.last();
    }
    return texts;
}

QString refusedCodePage(const QString& codePage) {
    return QStringLiteral(
               "Exception: The code page %1 cannot be used: it does not hold ASCII characters "
               "as single bytes; CP1252 is used instead.")
        .arg(codePage);
}

// The last database, reopened with the product filter its session saved.
const QByteArray kReopenedSession =
    "[Database]\nDBOpen=1\nLastUsed=Maindb.dbf\n"
    "[SavedSession]\nFilteredState=1\nFilterString=PRODUCT='Editor'\n";

}  // namespace

// What start-up does with the settings' code page and with the small files it
// reads itself, a language file and "servers.txt", that cannot be used: each is
// told once in an error box, and start-up goes on without it.
class StartupFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void codePage_data();
    void codePage();
    void languageFile_data();
    void languageFile();
    void serverList_data();
    void serverList();

  private:
    const quorvel::translation::TLangCore langCore_;
};

void StartupFilesTest::codePage_data() {
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("opened");
    for (const char* refused : {"UTF-16", "UTF-16LE", "UTF-32", "CP037", "UCS-2"}) {
        QTest::newRow(refused) << QString::fromLatin1(refused)
                               << QStringList{refusedCodePage(QString::fromLatin1(refused))}
                               << true;
    }
    for (const char* usable : {"CP1252", "CP850", "ISO-8859-1", "UTF-8", "KOI8-R"}) {
        QTest::newRow(usable) << QString::fromLatin1(usable) << QStringList() << true;
    }
    // As before: the sequence ends at its first step.
    QTest::newRow("unknown") << QStringLiteral("NO-SUCH-CODEPAGE")
                             << QStringList{"Exception: Unknown code page \"NO-SUCH-CODEPAGE\""}
                             << false;
}

void StartupFilesTest::codePage() {
    QFETCH(QString, codePage);
    QFETCH(QStringList, errors);
    QFETCH(bool, opened);
    ProgramFolder folder;
    folder.createDatabase();
    folder.write("Quorvel.ini",
                 "[Settings]\nCodePage=" + codePage.toLatin1() + "\n" + kReopenedSession);
    auto window = folder.start();
    QCOMPARE(errorsShown(folder), errors);
    auto& browser = window->issueBrowser();
    QCOMPARE(browser.mainTable().Active(), opened);
    if (!opened) {
        return;
    }
    QVERIFY(browser.mainTable().Filtered());
    QCOMPARE(browser.mainModel().rowCount(), 3);

    // Told once: opening a database again says nothing more.
    folder.services.queueOpenFileName(folder.path("Maindb.dbf"));
    window->btn_open->click();
    QVERIFY(browser.mainTable().Active());
    QCOMPARE(errorsShown(folder), errors);
}

void StartupFilesTest::languageFile_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refused");  // the file in the languages folder
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("current");
    int kind = 0;
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        QTest::addRow("the saved language: %s", unreadable.name)
            << kind << "langBroken.lng" << QByteArray("langBroken.lng") << "";
        // The folder's first language is taken on the way to the saved one.
        QTest::addRow("another language: %s", unreadable.name)
            << kind << "aaa.lng" << QByteArray("langEnglish.lng") << "langEnglish";
        ++kind;
    }
}

void StartupFilesTest::languageFile() {
    QFETCH(int, kind);
    QFETCH(QString, refused);
    QFETCH(QByteArray, language);
    QFETCH(QString, current);
    const test::UnreadableSmallFile& unreadable = test::kUnreadableSmallFiles[kind];
    ProgramFolder folder;
    folder.createDatabase();
    folder.mkdir("language");
    folder.write("language/langEnglish.lng", "[Tmainfrm]\nbtn_open.Caption='Open it'\n");
    const std::string name = QFile::encodeName(folder.path("language/" + refused)).toStdString();
    QVERIFY(unreadable.make(name));
    const std::string before = test::whatIsAt(name);
    folder.write("Quorvel.ini", "[Settings]\nLanguage=" + language + "\n" + kReopenedSession);

    auto window = folder.start();
    QCOMPARE(errorsShown(folder),
             QStringList{QString::fromStdString("Exception: " + name + unreadable.failure)});
    QCOMPARE(window->lngmanager.CurrentLang(), current);
    QCOMPARE(window->btn_open->text(),
             current.isEmpty() ? QStringLiteral("Open Database") : QStringLiteral("Open it"));
    // The sequence went on.
    QVERIFY(window->issueBrowser().mainTable().Active());
    QCOMPARE(window->issueBrowser().mainModel().rowCount(), 3);
    window.reset();
    QCOMPARE(test::whatIsAt(name), before);
}

void StartupFilesTest::serverList_data() {
    QTest::addColumn<int>("kind");
    int kind = 0;
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        QTest::newRow(unreadable.name) << kind++;
    }
}

void StartupFilesTest::serverList() {
    QFETCH(int, kind);
    const test::UnreadableSmallFile& unreadable = test::kUnreadableSmallFiles[kind];
    ProgramFolder folder;
    folder.createDatabase();
    const std::string name = QFile::encodeName(folder.path("servers.txt")).toStdString();
    QVERIFY(unreadable.make(name));
    const std::string before = test::whatIsAt(name);
    folder.write("Quorvel.ini", kReopenedSession);

    auto window = folder.start();
    QCOMPARE(errorsShown(folder),
             QStringList{QString::fromStdString("Exception: " + name + unreadable.failure)});
    QCOMPARE(window->serverlist->count(), 0);
    QVERIFY(!window->updatebtn->isEnabled());
    QVERIFY(window->issueBrowser().mainTable().Active());
    QCOMPARE(folder.read(k::kSettings, k::kOpenSite), QStringLiteral("1"));
    window.reset();
    QCOMPARE(test::whatIsAt(name), before);
}

QTEST_MAIN(StartupFilesTest)
#include "startup_files_qtest.moc"
