// Open Database makes a new database where the user types Maindb.dbf in a
// folder without one and says yes: empty tables of the issue layouts, opened
// as a chosen table is, and nothing left behind when they cannot be made.
// Other names that do not exist are refused, and the dialog shows again.

#include "browser_harness.h"
#include "issue_tables_fixture.h"
#include "store/settings_keys.h"
#include "store/write_access.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
using quorvel::test::failureOf;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

using store::keys::kDatabase;
using store::keys::kDBOpen;
using store::keys::kLastUsed;

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class NewDatabaseTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;  // the program folder, with a trailing "/"
    std::unique_ptr<BrowserHarness> h_;

    // A database with issues of two products, open before each test, so that
    // what a new one shows is not what an untouched window shows.
    QString oldTable() const { return folder_ + "old/Maindb.dbf"; }

    QString dirOf(const QString& where) const {
        return where == "<program>" ? folder_.chopped(1) : root_->path() + "/" + where;
    }

    QStringList mainIds() const { return BrowserHarness::column(h_->w.maingrid, mt::ISSUEID); }

    void expectOldDatabaseStillOpen() {
        QVERIFY(h_->browser->mainTable().Active());
        QCOMPARE(h_->w.dblocation->text(), oldTable());
        QCOMPARE(mainIds(), QStringList({"m1", "m2"}));
        QCOMPARE(h_->products(), QStringList({"Editor", "Viewer"}));
        QCOMPARE(h_->settings.readString(kDatabase, kLastUsed, ""), QString("old/Maindb.dbf"));
        QVERIFY(!h_->settings.keyExists(kDatabase, kDBOpen));
    }

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        folder_ = root_->path() + "/prog/";
        QDir().mkpath(folder_ + "db1");
        QDir().mkpath(root_->path() + "/elsewhere");
        writeMainTable(oldTable(), {mainIssue("m1", "Editor"), mainIssue("m2", "Viewer")});
        writeSubTable(folder_ + "old/Subdb.dbf", {subIssue("m1", "s1")});
        h_ = std::make_unique<BrowserHarness>(folder_);
        h_->services.queueOpenFileName(oldTable());
        h_->browser->openDatabase();
        QVERIFY(h_->browser->mainTable().Active());
        h_->clickMainRow(0);
        h_->services.clearCalls();
    }

    void cleanup() {
        h_.reset();
        root_.reset();
    }

    void yesMakesTheTablesAndOpensThem_data() {
        QTest::addColumn<QString>("where");  // relative to the temporary root
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keptSub");   // a sub-issue table there before, or ""
        QTest::addColumn<QString>("lastUsed");  // "<root>" stands for the temporary root
        QTest::newRow("program folder") << "<program>"
                                        << "Maindb.dbf"
                                        << ""
                                        << "Maindb.dbf";
        QTest::newRow("sub-folder, upper case") << "prog/db1"
                                                << "MAINDB.DBF"
                                                << ""
                                                << "db1/Maindb.dbf";
        QTest::newRow("sub-folder, lower case, a sub-issue table kept") << "prog/db1"
                                                                        << "maindb.dbf"
                                                                        << "SUBDB.DBF"
                                                                        << "db1/Maindb.dbf";
        QTest::newRow("outside the program folder") << "elsewhere"
                                                    << "Maindb.dbf"
                                                    << "Subdb.dbf"
                                                    << "<root>/elsewhere/Maindb.dbf";
    }

    void yesMakesTheTablesAndOpensThem() {
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, keptSub);
        QFETCH(QString, lastUsed);
        const QString dir = dirOf(where);
        if (!keptSub.isEmpty()) {
            writeSubTable(dir + "/" + keptSub, {subIssue("m7", "s7")});
        }
        const QByteArray keptBytes = bytesOf(dir + "/" + keptSub);
        h_->services.queueOpenFileName(dir + "/" + typed);
        h_->services.queueConfirmation(true);
        h_->browser->openDatabase();

        const auto dialogs = h_->services.callsNamed("openFileName");
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].arguments.value(3), QString("ExistingOrNew"));
        QCOMPARE(h_->services.callsNamed("confirm"),
                 (QList<widgets::DesktopCall>{
                     {"confirm", {"Confirm", "Create a new database in " + dir + "?"}}}));
        QVERIFY(h_->services.callsNamed("showError").isEmpty());
        const QString subName = keptSub.isEmpty() ? QString("Subdb.dbf") : keptSub;
        QCOMPARE(entriesOf(dir).filter(
                     QRegularExpression("\\.dbf$", QRegularExpression::CaseInsensitiveOption)),
                 QStringList({"Maindb.dbf", subName}));
        if (!keptSub.isEmpty()) {
            QCOMPARE(bytesOf(dir + "/" + keptSub), keptBytes);
        }
        QVERIFY(h_->browser->mainTable().Active());
        QCOMPARE(h_->browser->mainTable().FieldCount(), int(mt::kFields.size()));
        QVERIFY(h_->browser->subTable().Active());
        QCOMPARE(h_->browser->subTable().FieldCount(), int(st::kFields.size()));
        QCOMPARE(h_->w.dblocation->text(), dir + "/Maindb.dbf");
        QCOMPARE(h_->w.subdblocation->text(), dir + "/" + subName);
        QCOMPARE(h_->settings.readString(kDatabase, kLastUsed, ""),
                 QString(lastUsed).replace("<root>", root_->path()));
        QVERIFY(h_->settings.readBool(kDatabase, kDBOpen, false));
        QCOMPARE(h_->browser->mainModel().rowCount(), 0);
        // A kept sub-issue table is listed whole, as after any Open Database.
        QCOMPARE(h_->browser->subModel().rowCount(), keptSub.isEmpty() ? 0 : 1);
        QCOMPARE(h_->products(), QStringList());
        QCOMPARE(h_->lines(h_->w.main_disp), QStringList());
        QVERIFY(h_->w.main_btn_add->isEnabled());
        QVERIFY(h_->w.sub_btn_add->isEnabled());
        QVERIFY(!h_->w.main_btn_edit->isEnabled());
        QVERIFY(!h_->w.main_btn_delete->isEnabled());
    }

    void noMakesNothing() {
        h_->services.queueOpenFileName(folder_ + "db1/Maindb.dbf");
        h_->browser->openDatabase();  // no answer queued: No
        QCOMPARE(h_->services.callsNamed("confirm").size(), 1);
        QCOMPARE(entriesOf(folder_ + "db1"), QStringList());
        expectOldDatabaseStillOpen();
        QVERIFY(h_->w.main_btn_edit->isEnabled());
    }

    void aDatabaseThatCannotBeMadeLeavesTheFolderAsItWas_data() {
        QTest::addColumn<bool>("writable");  // what the write access check says of the folder
        QTest::addColumn<int>("sizeLimit");  // bytes a file may grow to; 0: no limit
        QTest::addColumn<QString>("keptSub");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("failureStart");  // "<dir>" stands for the folder
        const QString unwritable =
            "Exception: No database can be created in <dir>: the folder cannot be written.";
        QTest::newRow("folder that cannot be written") << false << 0 << "" << false << unwritable;
        QTest::newRow("folder that cannot be written, a sub-issue table there")
            << false << 0 << "Subdb.dbf" << false << unwritable;
        // The empty sub-issue table takes 579 bytes and the main table 835.
        QTest::newRow("disk full at the main table")
            << true << 700 << "" << true << "EDatabaseError: TDbfTable: File too large";
        QTest::newRow("disk full at the sub-issue table")
            << true << 100 << "" << true << "EDatabaseError: TDbfTable: File too large";
        QTest::newRow("disk full, a sub-issue table there")
            << true << 700 << "subdb.dbf" << true << "EDatabaseError: TDbfTable: File too large";
    }

    void aDatabaseThatCannotBeMadeLeavesTheFolderAsItWas() {
        QFETCH(bool, writable);
        QFETCH(int, sizeLimit);
        QFETCH(QString, keptSub);
        QFETCH(bool, asked);
        QFETCH(QString, failureStart);
        const QString dir = folder_ + "db1";
        if (!keptSub.isEmpty()) {
            writeSubTable(dir + "/" + keptSub, {subIssue("m7", "s7")});
        }
        const QStringList before = entriesOf(dir);
        const QByteArray keptBytes = bytesOf(dir + "/" + keptSub);
        h_->services.queueOpenFileName(dir + "/Maindb.dbf");
        h_->services.queueConfirmation(true);
        std::string failure;
        {
            store::ScopedWriteAccessCheck access(
                [&](const QString& path) { return writable || QDir(path) != QDir(dir); });
            std::optional<test::FileSizeLimit> limit;
            if (sizeLimit > 0) {
                limit.emplace(static_cast<rlim_t>(sizeLimit));
            }
            failure = failureOf([&] { h_->browser->openDatabase(); });
        }
        const std::string expected = QString(failureStart).replace("<dir>", dir).toStdString();
        QVERIFY2(failure.starts_with(expected), failure.c_str());
        QCOMPARE(h_->services.callsNamed("confirm").size(), asked ? 1 : 0);
        QCOMPARE(entriesOf(dir), before);
        if (!keptSub.isEmpty()) {
            QCOMPARE(bytesOf(dir + "/" + keptSub), keptBytes);
        }
        expectOldDatabaseStillOpen();
    }

    void otherNamesAreRefusedAndTheDialogShowsAgain_data() {
        QTest::addColumn<QString>("typed");         // relative to the program folder
        QTest::addColumn<QString>("told");          // "<typed>", "<prog>" stand for those
        QTest::addColumn<QString>("secondFolder");  // where the dialog shows again
        QTest::newRow("another name") << "db1/Other.dbf"
                                      << "<typed> does not exist. To create a new database, type "
                                         "the name Maindb.dbf in the folder that is to hold it."
                                      << "<prog>db1/";
        QTest::newRow("a sub-issue table's name") << "db1/Subdb.dbf"
                                                  << "<typed> does not exist. To create a new "
                                                     "database, type the name Maindb.dbf in the "
                                                     "folder that is to hold it."
                                                  << "<prog>db1/";
        QTest::newRow("a folder that does not exist") << "missing/Maindb.dbf"
                                                      << "The folder <prog>missing does not exist."
                                                      << "<prog>";
    }

    void otherNamesAreRefusedAndTheDialogShowsAgain() {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, secondFolder);
        const QString path = folder_ + typed;
        h_->services.queueOpenFileName(path);
        h_->browser->openDatabase();  // the second dialog is cancelled

        QCOMPARE(h_->services.callsNamed("showInformation"),
                 (QList<widgets::DesktopCall>{
                     {"showInformation",
                      {"Information",
                       QString(told).replace("<typed>", path).replace("<prog>", folder_)}}}));
        const auto dialogs = h_->services.callsNamed("openFileName");
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs[0].arguments.value(1), folder_);
        QCOMPARE(dialogs[1].arguments.value(1), QString(secondFolder).replace("<prog>", folder_));
        QVERIFY(h_->services.callsNamed("confirm").isEmpty());
        QCOMPARE(entriesOf(folder_ + "db1"), QStringList());
        QVERIFY(!QFileInfo::exists(folder_ + "missing"));
        expectOldDatabaseStillOpen();
    }

    void aTableRefusedFirstCanBeChosenInTheDialogShownAgain() {
        writeMainTable(folder_ + "db1/Maindb.dbf", {mainIssue("n1", "Other")});
        h_->services.queueOpenFileName(folder_ + "db1/Other.dbf");
        h_->services.queueOpenFileName(folder_ + "db1/Maindb.dbf");
        h_->browser->openDatabase();
        QCOMPARE(h_->services.callsNamed("showInformation").size(), 1);
        QCOMPARE(h_->w.dblocation->text(), folder_ + "db1/Maindb.dbf");
        QCOMPARE(mainIds(), QStringList{"n1"});
    }

    void aMainTableTypedInAnotherLetterCaseOpensTheOneThere() {
        writeMainTable(folder_ + "db1/Maindb.dbf", {mainIssue("n1", "Other")});
        h_->services.queueOpenFileName(folder_ + "db1/MAINDB.DBF");
        h_->browser->openDatabase();
        QVERIFY(h_->services.callsNamed("confirm").isEmpty());
        QVERIFY(h_->services.callsNamed("showInformation").isEmpty());
        QCOMPARE(entriesOf(folder_ + "db1"), QStringList{"Maindb.dbf"});
        QCOMPARE(h_->w.dblocation->text(), folder_ + "db1/Maindb.dbf");
        QCOMPARE(h_->settings.readString(kDatabase, kLastUsed, ""), QString("db1/Maindb.dbf"));
        // Only a database made just now turns automatic opening on.
        QVERIFY(!h_->settings.keyExists(kDatabase, kDBOpen));
        QCOMPARE(mainIds(), QStringList{"n1"});
    }
};

QTEST_MAIN(NewDatabaseTest)
#include "new_database_qtest.moc"
