// OK in an issue editor writes one record, and the grid follows that record
// alone: the row is changed, added or taken away where it stands, without a
// new reading of the whole table (which would reset the grid's model).

#include "app/application_windows.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_model.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "store/issue_schema.h"
#include "tests/browser/issue_tables_fixture.h"
#include "tests/support/program_windows_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace quorvel;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

enum class Command { MainEdit, MainAdd, SubAdd };

struct SavedCase {
    Command command;
    QString product;  // typed into the main editor; empty: left as it is
    QString subject;
    QStringList rowsAfter;  // the identifiers the grid shows after OK
};

}  // namespace

Q_DECLARE_METATYPE(SavedCase)

class SavedIssueRowsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void okChangesOnlyTheRowOfTheIssueWritten_data();
    void okChangesOnlyTheRowOfTheIssueWritten();

  private:
    std::unique_ptr<editors::testing::ProgramWindowsHarness> h_;
};

void SavedIssueRowsTest::init() {
    using browser::testing::mainIssue;
    using browser::testing::subIssue;
    h_ = std::make_unique<editors::testing::ProgramWindowsHarness>(
        std::vector<browser::testing::Record>{mainIssue("m1", "Quorvel"), mainIssue("m2", "Other"),
                                              mainIssue("m3", "Quorvel")},
        std::vector<browser::testing::Record>{subIssue("m1", "s11"), subIssue("m2", "s21"),
                                              subIssue("m1", "s12")});
    h_->openDatabase();
}

void SavedIssueRowsTest::cleanup() {
    h_.reset();
}

void SavedIssueRowsTest::okChangesOnlyTheRowOfTheIssueWritten_data() {
    QTest::addColumn<SavedCase>("saved");
    QTest::newRow("an edit that keeps the issue in the product's rows")
        << SavedCase{Command::MainEdit, {}, "Changed", {"m1", "m3"}};
    QTest::newRow("an edit that moves the issue to a product not shown")
        << SavedCase{Command::MainEdit, "Other", "Moved", {"m3"}};
    QTest::newRow("a new issue of the product shown")
        << SavedCase{Command::MainAdd, "Quorvel", "Added", {"m1", "m3", "m4140509"}};
    QTest::newRow("a new sub-issue of the issue shown")
        << SavedCase{Command::SubAdd, {}, "Added", {"m1", "m1", "m1"}};
}

void SavedIssueRowsTest::okChangesOnlyTheRowOfTheIssueWritten() {
    QFETCH(SavedCase, saved);
    Tmainfrm& window = *h_->windows.mainfrm;
    browser::IssueBrowser& browser = window.issueBrowser();
    // The product list is in table order of first appearance: Quorvel, Other.
    window.lb_projects->item(0)->setSelected(true);
    QTableView* mainGrid = window.maingrid;
    QCOMPARE(mainGrid->model()->rowCount(), 2);
    mainGrid->setCurrentIndex(mainGrid->model()->index(0, 0));
    browser.mainCellClick();
    QCOMPARE(window.subgrid->model()->rowCount(), 2);

    const bool sub = saved.command == Command::SubAdd;
    browser::IssueTableModel& model = sub ? browser.subModel() : browser.mainModel();
    const int idField = sub ? int(st::ISSUEID) : int(mt::ISSUEID);
    const int subjectField = sub ? int(st::SUBJECT) : int(mt::SUBJECT);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    bool editorSeen = false;
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (editor == nullptr) {
            return;
        }
        editorSeen = true;
        if (!saved.product.isEmpty()) {
            editor->findChild<QComboBox*>("cb_product")->setEditText(saved.product);
        }
        editor->findChild<QLineEdit*>("ed_subject")->setText(saved.subject);
        editor->findChild<QComboBox*>("cb_status")->setEditText("Open");
        editor->findChild<QPushButton*>("btn_ok")->click();
        if (editor->isVisible()) {
            editor->reject();
        }
    });
    switch (saved.command) {
        case Command::MainEdit:
            window.main_btn_edit->click();
            break;
        case Command::MainAdd:
            window.main_btn_add->click();
            break;
        case Command::SubAdd:
            window.sub_btn_add->click();
            break;
    }
    QVERIFY(editorSeen);

    QStringList shown;
    bool subjectShown = false;
    for (int row = 0; row < model.rowCount(); ++row) {
        shown.append(model.index(row, idField).data().toString());
        subjectShown = subjectShown || model.index(row, subjectField).data() == saved.subject;
    }
    QCOMPARE(shown, saved.rowsAfter);
    // The written issue shows its new subject unless it left the rows.
    QCOMPARE(subjectShown, saved.product != "Other");
    QCOMPARE(resets.count(), 0);
}

QTEST_MAIN(SavedIssueRowsTest)
#include "saved_issue_rows_qtest.moc"
