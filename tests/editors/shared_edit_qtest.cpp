// The editors on tables shared with other users: Edit locks the record and
// reads it afresh, and holds the lock while the editor is open; OK writes
// under it and OK or Cancel lets it go; a record another user holds is told
// and not edited, nor deleted; a new issue's identifier carries the number
// its record really gets. The other user is a second table object on the
// same file, an opener of its own to the locks as another process is.

#include "editors/main_issue_commands.h"
#include "editors/sub_issue_commands.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"

#include "engine/errors.h"
#include "engine/table/table_observer.h"
#include "tests/support/editor_harness.h"
#include "tests/support/failure_of.h"
#include "widgets/guarded.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::editors::testing;
using browser::testing::mainIssue;
using browser::testing::subIssue;
using quorvel::test::failureOf;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

constexpr unsigned kSharedAccess = 0x42;
const QString kHeldElsewhere = "This issue is being edited by another user.";

void reopenShared(engine::TDbfTable& table) {
    table.Close();
    table.SetAccessMode(kSharedAccess);
    table.Open();
}

// Runs `action` the first time a field of the table is set.
class OnFirstField : public engine::TableObserver {
  public:
    explicit OnFirstField(std::function<void()> action) : action_(std::move(action)) {}
    void fieldChanged(engine::TDbfTable&, int) override {
        if (action_) {
            auto action = std::move(action_);
            action_ = nullptr;
            action();
        }
    }

  private:
    std::function<void()> action_;
};

}  // namespace

class SharedEditTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<EditorHarness> h_;
    std::unique_ptr<Tmainissuefrm> editor_;

    // Another user's copy of a table of the database.
    std::unique_ptr<engine::TDbfNtxTable> otherUser(const engine::TDbfTable& ours) {
        auto table = std::make_unique<engine::TDbfNtxTable>("other");
        browser::configureIssueTable(*table, browser::testing::kFixtureDateFormat);
        table->SetAccessMode(kSharedAccess);
        table->SetDBFFileName(ours.DBFFileName());
        table->Open();
        table->SetWaitBusyRes(3);
        return table;
    }

    // Whether another user could start editing record recno now.
    bool editableElsewhere(const engine::TDbfTable& ours, std::int64_t recno) {
        auto other = otherUser(ours);
        other->SetRecNo(recno);
        if (!failureOf([&] { other->Edit(); }).empty()) {
            return false;
        }
        other->Cancel();
        return true;
    }

    // A main-issue command as the main window runs it: a failure is shown.
    void runMain(void (editors::MainIssueCommands::*command)()) {
        editors::MainIssueCommands commands(*editor_);
        widgets::guarded(h_->services, nullptr, [&] { (commands.*command)(); });
    }

    QList<widgets::DesktopCall> boxes() const { return h_->services.callsNamed("showInformation"); }

    std::string field(std::uint32_t recno, int f) { return h_->fieldOf(h_->maindb, recno, f); }

  private slots:
    void init() {
        h_ = std::make_unique<EditorHarness>();
        h_->openDatabase({mainIssue("m1", "Editor", "Open", "first"), mainIssue("m2", "Viewer"),
                          mainIssue("m3", "Editor")},
                         {subIssue("m1", "s1"), subIssue("m1", "s2")});
        reopenShared(h_->maindb);
        reopenShared(h_->subdb);
        h_->products.addItems({"Editor", "Viewer"});
        editor_ = std::make_unique<Tmainissuefrm>();
        editor_->setContext(h_->context());
    }

    void cleanup() {
        editor_.reset();
        h_.reset();
    }

    void editLocksAndReadsTheRecordAfreshUntilOkOrCancel_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void editLocksAndReadsTheRecordAfreshUntilOkOrCancel() {
        QFETCH(bool, ok);
        h_->maindb.SetRecNo(1);
        {
            auto other = otherUser(h_->maindb);
            other->Edit();
            other->SetEditText(mt::SUBJECT, "changed elsewhere");
            other->Post();
        }
        bool lockedWhileOpen = false;
        QTimer::singleShot(0, this, [&] {
            lockedWhileOpen = !editableElsewhere(h_->maindb, 1);
            QCOMPARE(editor_->ed_subject->text(), QString("changed elsewhere"));
            if (ok) {
                editor_->ed_subject->setText("mine");
                QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
            } else {
                editor_->reject();
            }
        });
        runMain(&editors::MainIssueCommands::edit);
        QVERIFY(lockedWhileOpen);
        QVERIFY(editableElsewhere(h_->maindb, 1));
        QCOMPARE(h_->maindb.State(), engine::TDataSetState::dsBrowse);
        QCOMPARE(field(1, mt::SUBJECT), ok ? "mine" : "changed elsewhere");
        QVERIFY(boxes().isEmpty());
    }

    void aRecordHeldElsewhereIsToldAndNeitherEditedNorDeleted_data() {
        QTest::addColumn<bool>("subIssue");
        QTest::newRow("main issue") << false;
        QTest::newRow("sub-issue") << true;
    }

    void aRecordHeldElsewhereIsToldAndNeitherEditedNorDeleted() {
        QFETCH(bool, subIssue);
        engine::TDbfTable& table = subIssue ? static_cast<engine::TDbfTable&>(h_->subdb)
                                            : static_cast<engine::TDbfTable&>(h_->maindb);
        table.SetRecNo(2);
        auto other = otherUser(table);
        other->SetRecNo(2);
        other->Edit();  // another user's editor is open on record 2
        Tsubissuefrm subEditor;
        subEditor.setContext(h_->context());
        bool shown = false;
        editors::SubIssueCommands commands(subEditor, [&](Tsubissuefrm&) { shown = true; });
        if (subIssue) {
            commands.edit();
        } else {
            QTimer::singleShot(0, this, [&] {
                shown = true;
                editor_->reject();
            });
            runMain(&editors::MainIssueCommands::edit);
        }
        QVERIFY(!shown);
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().arguments, (QStringList{"Information", kHeldElsewhere}));
        QCOMPARE(table.State(), engine::TDataSetState::dsBrowse);

        h_->services.queueConfirmation(true);
        if (subIssue) {
            commands.remove();
        } else {
            runMain(&editors::MainIssueCommands::remove);
        }
        QCOMPARE(boxes().size(), 2);
        QCOMPARE(boxes().last().arguments, (QStringList{"Information", kHeldElsewhere}));
        std::string bytes;
        QVERIFY(table.ReadRecordBytes(2, bytes));
        QCOMPARE(bytes[0], ' ');
        // Once the other user is done, both work.
        other->Cancel();
        h_->services.queueConfirmation(true);
        if (subIssue) {
            commands.edit();
            QVERIFY(shown);
            commands.remove();
        } else {
            runMain(&editors::MainIssueCommands::remove);
        }
        QVERIFY(table.ReadRecordBytes(2, bytes));
        QCOMPARE(bytes[0], '*');
        QCOMPARE(boxes().size(), 2);
    }

    void aNewIssuesIdentifierCarriesTheNumberItsRecordGets() {
        // Another user adds two issues while OK writes the fields: the new
        // record becomes record 6, not the 4 the file counted before.
        OnFirstField appendElsewhere([&] {
            auto other = otherUser(h_->maindb);
            for (const char* id : {"x4", "x5"}) {
                other->Append();
                other->SetEditText(mt::ISSUEID, id);
                other->Post();
            }
        });
        QVERIFY(editor_->prepareAdd());
        editor_->showStep();
        editor_->show();
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        h_->maindb.AddObserver(&appendElsewhere);
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        h_->maindb.RemoveObserver(&appendElsewhere);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        QCOMPARE(h_->maindb.RecordCount(), 6u);
        QCOMPARE(field(4, mt::ISSUEID), "x4");
        QCOMPARE(field(6, mt::ISSUEID), "m6140509");
        QCOMPARE(editor_->idfield->text(), QString("m6140509"));
    }
};

QTEST_MAIN(SharedEditTest)
#include "shared_edit_qtest.moc"
