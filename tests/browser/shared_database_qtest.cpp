// A database shared with other users ([Database] Shared): both tables open
// shared and the status bar says so, and the change notice shows another
// user's appends and edits in the grids and the product list, keeping the
// current record and the scroll position and leaving an edit alone. The
// other user is a second table object on the same files: each opening is an
// opener of its own to the locks, as another process is.

#include "browser/shared_database_watch.h"
#include "browser_harness.h"
#include "engine/errors.h"
#include "issue_tables_fixture.h"
#include "store/settings_keys.h"
#include "tests/support/failure_of.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::browser;
using namespace quorvel::browser::testing;
using quorvel::test::failureOf;
namespace mt = store::main_table;
namespace st = store::sub_table;
namespace keys = store::keys;

namespace {

constexpr unsigned kSharedAccess = 0x42;
constexpr int kIssues = 300;

std::string issueId(int n) {
    return "m" + std::to_string(n);
}

}  // namespace

class SharedDatabaseTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> root_;
    QString folder_;
    std::unique_ptr<BrowserHarness> h_;

    std::string mainPath() const { return QFile::encodeName(folder_ + "Maindb.dbf").toStdString(); }

    // Opens the database with sharing on or off.
    void open(bool shared) {
        std::vector<Record> issues;
        for (int n = 1; n <= kIssues; ++n) {
            issues.push_back(mainIssue(issueId(n), n % 2 == 0 ? "Editor" : "Viewer"));
        }
        writeMainTable(folder_ + "Maindb.dbf", issues);
        writeSubTable(folder_ + "Subdb.dbf", {subIssue("m1", "s1")});
        h_->settings.writeBool(QString::fromLatin1(keys::kDatabase),
                               QString::fromLatin1(keys::kShared), shared);
        h_->browser->reopenDatabase(folder_ + "Maindb.dbf");
    }

    // Another user's copy of the main table.
    std::unique_ptr<engine::TDbfNtxTable> otherUser(unsigned access = kSharedAccess) {
        auto table = std::make_unique<engine::TDbfNtxTable>("other");
        configureIssueTable(*table, kFixtureDateFormat);
        table->SetAccessMode(access);
        table->SetDBFFileName(mainPath());
        table->Open();
        return table;
    }

    engine::TDbfTable& maindb() { return h_->browser->mainTable(); }

  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        folder_ = root_->path() + "/prog/";
        QDir().mkpath(folder_);
        h_ = std::make_unique<BrowserHarness>(folder_);
        h_->window.resize(600, 400);
        h_->w.statusPanel(kProgramFolderPanel)->setText(folder_);
        h_->window.show();
    }

    void cleanup() {
        h_.reset();
        root_.reset();
    }

    void bothTablesOpenAsTheSettingSays_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("exclusiveOpener");  // another user's exclusive open
        QTest::newRow("off") << false << ""
                             << "refused";
        QTest::newRow("on") << true << "  |  Shared"
                            << "refused";
    }

    void bothTablesOpenAsTheSettingSays() {
        QFETCH(bool, shared);
        QFETCH(QString, panel);
        QFETCH(QString, exclusiveOpener);
        open(shared);
        QCOMPARE(maindb().SharedAccess(), shared);
        QCOMPARE(h_->browser->subTable().SharedAccess(), shared);
        QCOMPARE(h_->w.statusPanel(kProgramFolderPanel)->text(), folder_ + panel);
        QCOMPARE(h_->browser->sharedDatabaseWatch().active(), shared);
        // A copy that opens exclusively is kept out either way; a shared copy
        // only beside a shared opening.
        const std::string refused = failureOf([&] { otherUser(0x12); });
        QCOMPARE(QString::fromLatin1(refused.empty() ? "opens" : "refused"), exclusiveOpener);
        QCOMPARE(failureOf([&] { otherUser(); }).empty(), shared);
        // Closing takes the mark away; reopening does not repeat it.
        h_->browser->closeDatabase();
        QCOMPARE(h_->w.statusPanel(kProgramFolderPanel)->text(), folder_);
        QVERIFY(!h_->browser->sharedDatabaseWatch().active());
        h_->browser->reopenDatabase(folder_ + "Maindb.dbf");
        h_->browser->reopenDatabase(folder_ + "Maindb.dbf");
        QCOMPARE(h_->w.statusPanel(kProgramFolderPanel)->text(), folder_ + panel);
    }

    void anotherUsersChangesShowAtTheNextLook_data() {
        QTest::addColumn<bool>("append");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("changedCell");  // ISSUEID row 149's SUBJECT afterwards
        QTest::newRow("an append with a new product") << true << kIssues + 1 << "Subject of m150";
        QTest::newRow("an edit") << false << kIssues << "changed elsewhere";
    }

    void anotherUsersChangesShowAtTheNextLook() {
        QFETCH(bool, append);
        QFETCH(int, rows);
        QFETCH(QString, changedCell);
        open(true);
        SharedDatabaseWatch& watch = h_->browser->sharedDatabaseWatch();
        QVERIFY(!watch.look());
        h_->clickMainRow(200);
        const std::int64_t current = maindb().RecNo();
        QScrollBar* scroll = h_->w.maingrid->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const int scrolled = scroll->value();
        QVERIFY(scrolled > 0);
        h_->browser->selectProduct(1);  // selected, not chosen: the grid stays whole
        const QStringList productsBefore = h_->products();

        auto other = otherUser();
        if (append) {
            other->Append();
            other->SetEditText(mt::ISSUEID, "m301");
            other->SetEditText(mt::PRODUCT, "Compiler");
            other->SetEditText(mt::STATUS, "Open");
            other->Post();
        } else {
            other->SetRecNo(150);
            other->Edit();
            other->SetEditText(mt::SUBJECT, "changed elsewhere");
            other->Post();
        }
        QVERIFY(watch.look());
        QVERIFY(!watch.look());  // nothing new since
        QCOMPARE(h_->w.maingrid->model()->rowCount(), rows);
        QCOMPARE(h_->w.maingrid->model()->index(149, mt::SUBJECT).data().toString(), changedCell);
        QCOMPARE(maindb().RecNo(), current);
        QCOMPARE(h_->w.maingrid->currentIndex().row(), 200);
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(h_->products(),
                 append ? productsBefore + QStringList{"Compiler"} : productsBefore);
        QCOMPARE(h_->w.lb_projects->currentRow(), 1);
    }

    void aTableBeingEditedIsLeftAloneUntilTheEditEnds() {
        open(true);
        SharedDatabaseWatch& watch = h_->browser->sharedDatabaseWatch();
        h_->clickMainRow(3);
        maindb().Edit();
        maindb().SetEditText(mt::SUBJECT, "typed");
        auto other = otherUser();
        other->Append();
        other->SetEditText(mt::ISSUEID, "m301");
        other->Post();
        QVERIFY(!watch.look());
        QCOMPARE(maindb().State(), engine::TDataSetState::dsEdit);
        QCOMPARE(QString::fromStdString(maindb().GetEditText(mt::SUBJECT)), QString("typed"));
        QCOMPARE(h_->w.maingrid->model()->rowCount(), kIssues);
        maindb().Cancel();
        QVERIFY(watch.look());
        QCOMPARE(h_->w.maingrid->model()->rowCount(), kIssues + 1);
    }

    void anExclusiveDatabaseIsNeverLookedAt() {
        open(false);
        h_->w.maingrid->model()->rowCount();
        QVERIFY(!h_->browser->sharedDatabaseWatch().look());
    }
};

QTEST_MAIN(SharedDatabaseTest)
#include "shared_database_qtest.moc"
