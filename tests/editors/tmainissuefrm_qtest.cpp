#include "editors/tmainissuefrm.h"

#include "editors/click_label.h"
#include "editors/date_picker.h"
#include "editors/main_issue_commands.h"
#include "editors/read_only_check_box.h"
#include "engine/table/table_observer.h"
#include "store/settings_keys.h"
#include "tests/support/editor_harness.h"
#include "tests/support/file_size_limit.h"
#include "widgets/guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;
using namespace quorvel::editors::testing;
using browser::testing::mainIssue;
using browser::testing::subIssue;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

// The fields the table heard being set, in order.
class WriteTrace : public engine::TableObserver {
  public:
    // Repeated sets are kept too, so comparing the whole list proves both the order and that no
    // field was set twice. Tests add the observer after the editor has loaded, so that it hears
    // what OK does, and remove it before it goes out of scope.
    void fieldChanged(engine::TDbfTable&, int field) override { fields.push_back(field); }
    std::vector<int> fields;
};

// Taken from the harness's fixed time and not from the system clock, so expected stamps do not
// depend on the day of the run. The day comes first, as in the table's texts: 3 February 2024 is
// "03/02/2024".
QString today() {
    return fixedNow().date().toString("dd/MM/yyyy");
}

}  // namespace

class TmainissuefrmTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<EditorHarness> h_;
    std::unique_ptr<Tmainissuefrm> editor_;

    // Three issues of two products; record 2 has no identifier and no dates.
    void openStandard() {
        Record first = mainIssue("m1", "Editor", "Open", "Crash on start");
        first.emplace_back(mt::CREATEDON, "01/02/2024");
        first.emplace_back(mt::CREATEDBY, "alice");
        first.emplace_back(mt::REPORTEDON, "03/02/2024");
        first.emplace_back(mt::DUE, "10/02/2024");
        first.emplace_back(mt::VERSION, "1.0");
        first.emplace_back(mt::ASSIGNED, "Dave");
        Record second = mainIssue("", "Viewer", "Open");
        second.emplace_back(mt::VERSION, "2.0");
        second.emplace_back(mt::ASSIGNED, "dave");
        Record third = mainIssue("m3", "editor", "Closed");
        third.emplace_back(mt::COMPLETED, "05/03/2025");
        third.emplace_back(mt::REMINDERON, "06/03/2025");
        third.emplace_back(mt::ASSIGNED, "Erin");
        h_->openDatabase({first, second, third}, {subIssue("m1", "s1"), subIssue("m1", "s2")});
        h_->products.addItems({"Editor", "Viewer"});
        editor_->setContext(h_->context());
        // As in the main window: a saved issue's product joins the list.
        browser::ProductList* products = &h_->productList;
        QObject::connect(editor_.get(), &Tmainissuefrm::productSaved, products,
                         [products](const QString& product) { products->addMissing({product}); });
    }

    // Confirms that the table really stands on the record. A failed check in a helper like this
    // marks the test as failed but leaves just the helper, so the caller's next lines still run.
    void goTo(std::int64_t recno) {
        h_->maindb.SetRecNo(recno);
        QCOMPARE(h_->maindb.RecNo(), recno);
    }

    // show() returns at once, where exec() would block until the dialog closed. The test keeps
    // control this way, and has to call showStep itself.
    void prepareAddAndShow() {
        QVERIFY(editor_->prepareAdd());
        editor_->showStep();
        editor_->show();
    }

    void prepareEditAndShow(std::int64_t recno) {
        goTo(recno);
        QVERIFY(editor_->prepareEdit());
        editor_->showStep();
        editor_->show();
    }

    // Key events make the line edit emit textEdited, as a user's typing does, while setEditText
    // does not. The box passes through partial texts such as "Close" before it reads "Closed";
    // callers check the state after the last key.
    void typeStatus(const QString& text) {
        QLineEdit* line = editor_->cb_status->lineEdit();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    }

    // Delete as the main window runs it: a failure is shown.
    void deleteIssue() {
        editors::MainIssueCommands commands(*editor_);
        widgets::guarded(h_->services, editor_->context().window, [&] { commands.remove(); });
    }

    // Record numbers start at 1, so with the three standard records in place an added issue is
    // record 4.
    std::string field(std::uint32_t recno, int f) { return h_->fieldOf(h_->maindb, recno, f); }

    QStringList itemsOf(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        return items;
    }

  private slots:
    void init() {
        h_ = std::make_unique<EditorHarness>();
        editor_ = std::make_unique<Tmainissuefrm>();
    }

    void cleanup() {
        // The editor holds a context that came from the harness, so it is destroyed first and does
        // not outlive the tables and services behind that context.
        editor_.reset();
        h_.reset();
    }

    // ---- the dialog -----------------------------------------------------------------

    void controlsCarryNamesCaptionsAndLimits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("required");
        QTest::newRow("product") << "cb_product"
                                 << "Product" << 40 << true;
        QTest::newRow("version") << "cb_version"
                                 << "Version" << 10 << false;
        // 32767 is the default maximum length of a QLineEdit, so this box accepts far more than
        // the table field holds. The add test shows the surplus being cut when the record is
        // written.
        QTest::newRow("component") << "cb_component"
                                   << "Component" << 32767 << false;
        QTest::newRow("subject") << "ed_subject"
                                 << "Subject" << 80 << false;
        QTest::newRow("details") << "ed_details"
                                 << "Details" << 200 << false;
        QTest::newRow("category") << "cb_category"
                                  << "Category" << 20 << false;
        QTest::newRow("priority") << "cb_priority"
                                  << "Priority" << 20 << false;
        QTest::newRow("severity") << "cb_severity"
                                  << "Severity" << 20 << false;
        QTest::newRow("reported by") << "cb_reportedby"
                                     << "Reported by" << 50 << false;
        QTest::newRow("assigned") << "cb_assigned"
                                  << "Assigned" << 50 << false;
        QTest::newRow("available") << "cb_available"
                                   << "Available" << 10 << false;
        QTest::newRow("attachment") << "ed_attachment"
                                    << "Attachment/Weblink" << 150 << false;
        QTest::newRow("result") << "cb_result"
                                << "Result" << 25 << false;
        QTest::newRow("status") << "cb_status"
                                << "Status" << 20 << true;
    }

    void controlsCarryNamesCaptionsAndLimits() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(int, limit);
        QFETCH(bool, required);
        // Inputs are looked up by object name, so renaming a control breaks its row even if the
        // member variable keeps its name.
        QWidget* input = editor_->findChild<QWidget*>(control);
        QVERIFY(input != nullptr);
        QLineEdit* line = qobject_cast<QLineEdit*>(input);
        // In an editable combo box the length limit for typed text sits on the inner line edit, so
        // that is the widget to measure.
        if (auto* box = qobject_cast<QComboBox*>(input)) {
            QVERIFY(box->isEditable());
            line = box->lineEdit();
        }
        QVERIFY(line != nullptr);
        QCOMPARE(line->maxLength(), limit);
        QLabel* label = nullptr;
        // A caption is tied to its input through the buddy link and not through its position or
        // name. An input without such a label fails the check after the loop.
        for (QLabel* candidate : editor_->findChildren<QLabel*>()) {
            if (candidate->buddy() == input) {
                label = candidate;
            }
        }
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), caption);
        // Compares two truth values, so a red caption on an optional input fails just as a plain
        // caption on a required one does.
        QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::red), required);
    }

    void datePickersAndCompletedBox() {
        // The flag says whether the picker has a tick box, which is how a date can be left out. Of
        // these five, the reported date is the one without it.
        const std::pair<editors::DatePicker*, bool> pickers[] = {{editor_->dt_reportedon, false},
                                                                 {editor_->dt_due, true},
                                                                 {editor_->dt_started, true},
                                                                 {editor_->dt_finished, true},
                                                                 {editor_->dt_reminder, true}};
        for (const auto& [picker, ticked] : pickers) {
            QCOMPARE(picker->tickBox() != nullptr, ticked);
            QVERIFY(picker->dateBox()->calendarPopup());
            QVERIFY(!picker->accessibleName().isEmpty());
            QVERIFY(picker->dateBox()->displayFormat().contains("yyyy"));
            QVERIFY(!picker->objectName().isEmpty());
        }
        QCOMPARE(editor_->dt_reminder->dateBox()->accessibleName(), QString("Reminder Date"));
        QCOMPARE(editor_->windowTitle(), QString("Main Issue Record"));
        QCOMPARE(editor_->ck_completed->text(), QString("Completed"));
        // The user can neither click nor tab to "Completed".
        QCOMPARE(editor_->ck_completed->focusPolicy(), Qt::NoFocus);
        editor_->show();
        // NoFocus keeps the Tab key away but does not by itself stop a mouse click from toggling a
        // check box, so a real click is sent as well.
        QTest::mouseClick(editor_->ck_completed, Qt::LeftButton);
        QVERIFY(!editor_->ck_completed->isChecked());
        QVERIFY(editor_->idfield->isReadOnly());
        QVERIFY(editor_->btn_ok->isDefault());
    }

    void layoutIsFixedFitsTheScreenAndTabsTopToBottom() {
        openStandard();
        prepareAddAndShow();
        // Sizes, and above all the frame around the window, are settled only when the window is on
        // the screen, so the measuring waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
        // The target is a 1366 by 768 screen with 40 pixels of height set aside, which leaves 728
        // for the dialog including its frame. Equal minimum and maximum sizes, checked next, mean
        // the user cannot resize it.
        QVERIFY(editor_->width() <= 1366 && editor_->frameGeometry().height() <= 768 - 40);
        QCOMPARE(editor_->minimumSize(), editor_->maximumSize());
        QList<QWidget*> chain;
        QWidget* w = editor_->idfield;
        // The focus chain is a ring, so the walk ends when it meets a widget already collected.
        // The bound of 200 steps ends it even if nothing in the ring accepted the Tab key. Widgets
        // that cannot be reached by Tab are passed over.
        for (int i = 0; i < 200 && !chain.contains(w); ++i) {
            if (w->focusPolicy() & Qt::TabFocus) {
                chain << w;
            }
            w = w->nextInFocusChain();
        }
        // Every input follows the one above it on the screen (a tick box and
        // its date box share a row).
        int lastCentre = -1;
        for (QWidget* input : chain) {
            // The top to bottom rule ends at the Cancel button; what follows it in the ring is not
            // compared.
            if (input == editor_->btn_cancel) {
                break;
            }
            // Centres are mapped into the dialog's own coordinates, because inputs nested in
            // different parents have positions that cannot be compared directly. The check allows
            // 3 pixels upwards, so a tick box centred at 101 may be followed by its date box at
            // 99.
            const int centre = input->mapTo(editor_.get(), input->rect().center()).y();
            QVERIFY2(centre >= lastCentre - 3, qPrintable(input->objectName()));
            lastCentre = centre;
        }
        QVERIFY(chain.indexOf(editor_->cb_product) < chain.indexOf(editor_->cb_status));
        QVERIFY(chain.indexOf(editor_->cb_status) < chain.indexOf(editor_->btn_ok));
        QVERIFY(chain.contains(editor_->dt_due->tickBox()));
    }

    void cancelEscAndTheIdCaptionCloseWithoutWriting_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("ID caption") << 2;
    }

    void cancelEscAndTheIdCaptionCloseWithoutWriting() {
        QFETCH(int, way);
        openStandard();
        prepareAddAndShow();
        // Product and status are both filled, so OK would succeed from here. The unchanged count
        // of 3 is then due to the way of closing and not to missing input.
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        if (way == 0) {
            QTest::mouseClick(editor_->btn_cancel, Qt::LeftButton);
        } else if (way == 1) {
            // The line edit does not use Esc, so the key travels up to the dialog, which rejects
            // itself.
            QTest::keyClick(editor_->ed_subject, Qt::Key_Escape);
        } else {
            QTest::mouseClick(editor_->idlbl, Qt::LeftButton);
        }
        QVERIFY(!editor_->isVisible());
        QCOMPARE(editor_->result(), int(QDialog::Rejected));
        QCOMPARE(h_->maindb.RecordCount(), 3u);
    }

    void enterActsAsOk() {
        openStandard();
        prepareAddAndShow();
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        // QDialog turns Return into a click on its default button, so this depends on btn_ok being
        // the default, which datePickersAndCompletedBox checks.
        QTest::keyClick(editor_->ed_subject, Qt::Key_Return);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        QCOMPARE(h_->maindb.RecordCount(), 4u);
    }

    // ---- Add and Edit ----------------------------------------------------------------

    void addStartsEmptyWithTheSelectedProduct() {
        openStandard();
        // Selecting "Viewer" while record 1 belongs to "Editor" tells the two sources apart: the
        // product box must follow the selection in the list and not the record loaded just before.
        h_->products.item(1)->setSelected(true);
        prepareEditAndShow(1);  // leaves text in every box
        editor_->hide();
        prepareAddAndShow();
        QCOMPARE(editor_->mode(), store::EditorMode::Add);
        QCOMPARE(editor_->cb_product->currentText(), QString("Viewer"));
        QCOMPARE(editor_->idfield->text(), QString());
        QCOMPARE(editor_->ed_subject->text(), QString());
        QCOMPARE(editor_->cb_version->currentText(), QString());
        QCOMPARE(editor_->cb_assigned->currentText(), QString());
        QCOMPARE(editor_->cb_status->currentText(), QString());
        QCOMPARE(editor_->dt_reportedon->date(), fixedNow().date());
        // An unticked picker still shows a date, today's, so tests look at the tick and not at the
        // date to tell whether a value is set.
        QCOMPARE(editor_->dt_due->date(), fixedNow().date());
        QVERIFY(!editor_->dt_due->isTicked());
        QVERIFY(!editor_->dt_reminder->isTicked());
        QVERIFY(!editor_->ck_completed->isChecked());
        // With nothing selected the product box must be emptied again and not keep "Viewer" from
        // the previous prepare.
        h_->products.clearSelection();
        QVERIFY(editor_->prepareAdd());
        QCOMPARE(editor_->cb_product->currentText(), QString());
    }

    void editLoadsTheCurrentRecord() {
        openStandard();
        prepareEditAndShow(1);
        QCOMPARE(editor_->mode(), store::EditorMode::Edit);
        QCOMPARE(editor_->idfield->text(), QString("m1"));
        QCOMPARE(editor_->cb_product->currentText(), QString("Editor"));
        QCOMPARE(editor_->ed_subject->text(), QString("Crash on start"));
        // The table text "03/02/2024" is read day first, giving 3 February and not 2 March. The
        // started date is missing in this record, so its picker falls back to today without a
        // tick.
        QCOMPARE(editor_->dt_reportedon->date(), QDate(2024, 2, 3));
        QCOMPARE(editor_->dt_due->date(), QDate(2024, 2, 10));
        QVERIFY(editor_->dt_due->isTicked());
        QCOMPARE(editor_->dt_started->date(), fixedNow().date());
        QVERIFY(!editor_->dt_started->isTicked());
        QVERIFY(!editor_->ck_completed->isChecked());
        editor_->hide();
        // Setting the CLOSED status while loading is no status change.
        prepareEditAndShow(3);
        // Record 3 has the status "Closed" and a reminder date. Typing that status would clear the
        // reminder's tick, so a tick that is still set here proves that loading did not run the
        // status rule.
        QVERIFY(editor_->ck_completed->isChecked());
        QVERIFY(editor_->dt_reminder->isTicked());
    }

    void commandsNeedAnOpenTableAndEditACurrentRecord() {
        // The context is given while the harness has not opened a database yet, so both commands
        // must refuse by returning false.
        editor_->setContext(h_->context());
        QVERIFY(!editor_->prepareAdd());
        QVERIFY(!editor_->prepareEdit());
        openStandard();
        // No record has the product "None", so the filter leaves an open table without a current
        // record. Edit has nothing to load, while Add needs just the open table.
        h_->maindb.SetFilter("PRODUCT = 'None'");
        h_->maindb.SetFiltered(true);
        h_->maindb.First();
        QVERIFY(!editor_->prepareEdit());
        QVERIFY(editor_->prepareAdd());
    }

    // ---- OK ----------------------------------------------------------------------------

    void okInAddModeWritesEveryFieldInOrder() {
        openStandard();
        prepareAddAndShow();
        editor_->cb_product->setEditText("Sync");
        editor_->cb_version->setEditText("3.1");
        // The line edit takes the full text, but the field keeps its first 25 characters, "A
        // component name longer t".
        editor_->cb_component->setEditText("A component name longer than twenty-five");
        editor_->ed_subject->setText("Subject text");
        editor_->ed_details->setText("Details text");
        editor_->cb_category->setEditText("UI");
        editor_->cb_priority->setEditText("High");
        editor_->cb_severity->setEditText("Major");
        editor_->dt_reportedon->setDate(QDate(2025, 1, 2));
        editor_->dt_reportedon->setTicked(true);
        editor_->cb_reportedby->setEditText("Frank");
        editor_->cb_assigned->setEditText("Grace");
        editor_->dt_due->setDate(QDate(2025, 4, 1));
        editor_->dt_due->setTicked(true);
        editor_->dt_started->setDate(QDate(2025, 3, 1));
        // The date is set and then unticked. STARTED is still among the fields set by OK, but it
        // must not receive 1 March, because the tick decides and not the date shown.
        editor_->dt_started->setTicked(false);
        editor_->dt_finished->setDate(QDate(2025, 5, 1));
        editor_->dt_finished->setTicked(true);
        editor_->cb_available->setEditText("v4");
        editor_->ed_attachment->setText("http://example.org/x");
        editor_->cb_result->setEditText("Fixed");
        editor_->cb_status->setEditText("Open");
        editor_->dt_reminder->setDate(QDate(2025, 3, 20));
        editor_->dt_reminder->setTicked(true);
        WriteTrace trace;
        h_->maindb.AddObserver(&trace);
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        h_->maindb.RemoveObserver(&trace);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        QVERIFY(!editor_->isVisible());
        // An add sets 23 fields: the identifier first, the inputs next, then the completion, the
        // creation stamps and the reminder. The two modification stamps are absent, so they stay
        // untouched in a new record.
        const std::vector<int> order{mt::ISSUEID,    mt::PRODUCT,    mt::VERSION,    mt::COMPONENT,
                                     mt::SUBJECT,    mt::DETAILS,    mt::CATEGORY,   mt::PRIORITY,
                                     mt::SEVERITY,   mt::REPORTEDON, mt::REPORTEDBY, mt::ASSIGNED,
                                     mt::DUE,        mt::STARTED,    mt::FINISHED,   mt::AVAILABLE,
                                     mt::ATTACHMENT, mt::RESULT,     mt::STATUS,     mt::COMPLETED,
                                     mt::CREATEDON,  mt::CREATEDBY,  mt::REMINDERON};
        QCOMPARE(trace.fields, order);
        QCOMPARE(h_->maindb.RecordCount(), 4u);
        const std::vector<std::pair<int, std::string>> expected{
            {mt::ISSUEID, "m4140509"},
            {mt::PRODUCT, "Sync"},
            {mt::VERSION, "3.1"},
            {mt::COMPONENT, "A component name longer t"},
            {mt::SUBJECT, "Subject text"},
            {mt::DETAILS, "Details text"},
            {mt::CATEGORY, "UI"},
            {mt::PRIORITY, "High"},
            {mt::SEVERITY, "Major"},
            {mt::REPORTEDON, "02/01/2025"},
            {mt::REPORTEDBY, "Frank"},
            {mt::ASSIGNED, "Grace"},
            {mt::DUE, "01/04/2025"},
            {mt::STARTED, ""},
            {mt::FINISHED, "01/05/2025"},
            {mt::AVAILABLE, "v4"},
            {mt::ATTACHMENT, "http://example.org/x"},
            {mt::RESULT, "Fixed"},
            {mt::STATUS, "Open"},
            {mt::COMPLETED, ""},
            {mt::CREATEDON, today().toStdString()},
            {mt::CREATEDBY, "carol"},
            {mt::MODIFIEDON, ""},
            {mt::MODIFIEDBY, ""},
            {mt::REMINDERON, "20/03/2025"},
        };
        // Reads record 4 back from the table, which also catches what happens on the way in, such
        // as the cut component and the day-first dates: 2 January 2025 becomes "02/01/2025".
        for (const auto& [f, text] : expected) {
            QCOMPARE(field(4, f), text);
        }
        // The new product joins the product list; selection and filter stay.
        QCOMPARE(h_->products.count(), 3);
        QCOMPARE(h_->products.item(2)->text(), QString("Sync"));
    }

    void okInEditModeWritesEveryFieldInOrder() {
        openStandard();
        prepareEditAndShow(1);
        editor_->ed_subject->setText("Changed subject");
        // The record takes the new spelling "EDITOR", while the product list, compared without
        // regard to letter case, keeps its "Editor" entry and its length of 2.
        editor_->cb_product->setEditText("EDITOR");
        WriteTrace trace;
        h_->maindb.AddObserver(&trace);
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        h_->maindb.RemoveObserver(&trace);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        // An edit sets 22 fields. Compared with an add, the identifier is missing because record 1
        // already has one, and the modification stamps take the place of the creation stamps.
        const std::vector<int> order{mt::PRODUCT,    mt::VERSION,    mt::COMPONENT, mt::SUBJECT,
                                     mt::DETAILS,    mt::CATEGORY,   mt::PRIORITY,  mt::SEVERITY,
                                     mt::REPORTEDON, mt::REPORTEDBY, mt::ASSIGNED,  mt::DUE,
                                     mt::STARTED,    mt::FINISHED,   mt::AVAILABLE, mt::ATTACHMENT,
                                     mt::RESULT,     mt::STATUS,     mt::COMPLETED, mt::MODIFIEDON,
                                     mt::MODIFIEDBY, mt::REMINDERON};
        QCOMPARE(trace.fields, order);
        QCOMPARE(h_->maindb.RecordCount(), 3u);
        QCOMPARE(field(1, mt::ISSUEID), std::string("m1"));
        QCOMPARE(field(1, mt::SUBJECT), std::string("Changed subject"));
        QCOMPARE(field(1, mt::PRODUCT), std::string("EDITOR"));
        QCOMPARE(field(1, mt::DETAILS), std::string("Details of m1"));
        QCOMPARE(field(1, mt::REPORTEDON), std::string("03/02/2024"));
        QCOMPARE(field(1, mt::DUE), std::string("10/02/2024"));
        QCOMPARE(field(1, mt::CREATEDON), std::string("01/02/2024"));
        QCOMPARE(field(1, mt::CREATEDBY), std::string("alice"));
        QCOMPARE(field(1, mt::MODIFIEDON), today().toStdString());
        QCOMPARE(field(1, mt::MODIFIEDBY), std::string("carol"));
        // The neighbouring record is read as well, to show that the edit stayed within record 1.
        QCOMPARE(field(2, mt::SUBJECT), std::string("Subject of"));
        // A product that differs only in letter case is not added again.
        QCOMPARE(h_->products.count(), 2);
    }

    void identifiers_data() {
        QTest::addColumn<QString>("flag");         // null: no IDFlag key
        QTest::addColumn<int>("editRecord");       // 0: add
        QTest::addColumn<QString>("heldByFirst");  // ISSUEID given to record 1 first
        QTest::addColumn<QString>("identifier");
        // The expected identifier is the flag, the record number and then the digits 140509. With
        // the default flag "m" and new record 4 this gives "m4140509"; for an edit of record 2 it
        // is "m2140509".
        QTest::newRow("add, default flag") << QString() << 0 << ""
                                           << "m4140509";
        QTest::newRow("add, own flag") << "BUG-" << 0 << ""
                                       << "BUG-4140509";
        QTest::newRow("add, empty flag") << "" << 0 << ""
                                         << "4140509";
        // The flag of 10 characters plus "4140509" would make 17, and the result is cut to 15,
        // which loses the last two digits.
        QTest::newRow("add, long flag cut") << "ABCDEFGHIJ" << 0 << ""
                                            << "ABCDEFGHIJ41405";
        // Record 1 is given exactly the identifier that the new record would get, so the editor
        // must find another one: it appends 1, giving "m41405091".
        QTest::newRow("add, identifier taken") << QString() << 0 << "m4140509"
                                               << "m41405091";
        QTest::newRow("edit without identifier") << QString() << 2 << ""
                                                 << "m2140509";
        // Record 3 already has the identifier "m3", so the flag "x" has no effect on it.
        QTest::newRow("edit keeps identifier") << "x" << 3 << ""
                                               << "m3";
    }

    void identifiers() {
        QFETCH(QString, flag);
        QFETCH(int, editRecord);
        QFETCH(QString, heldByFirst);
        QFETCH(QString, identifier);
        if (!flag.isNull()) {
            // Written before openStandard and the prepare call, so the key is in place at whatever
            // point the editor reads it. A null flag leaves the key out, which tests the default.
            h_->settings->writeString("Settings", "IDFlag", flag);
        }
        openStandard();
        if (!heldByFirst.isEmpty()) {
            goTo(1);
            // A stored field is changed in three steps: Edit opens the record for changes,
            // SetEditText fills it and Post saves it. goTo comes first, because these calls act on
            // the current record.
            h_->maindb.Edit();
            h_->maindb.SetEditText(mt::ISSUEID, heldByFirst.toStdString());
            h_->maindb.Post();
        }
        if (editRecord == 0) {
            prepareAddAndShow();
        } else {
            prepareEditAndShow(editRecord);
        }
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        const std::uint32_t written = editRecord == 0 ? 4u : std::uint32_t(editRecord);
        QCOMPARE(QString::fromStdString(field(written, mt::ISSUEID)), identifier);
        // The box in the dialog must show the identifier that was actually stored, including one
        // generated or lengthened during OK.
        QCOMPARE(editor_->idfield->text(), identifier);
    }

    void stampsFollowTheEditorsMode_data() {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("edit") << false;
    }

    void stampsFollowTheEditorsMode() {
        QFETCH(bool, adding);
        openStandard();
        // Date and name are changed after the database is open but before OK, so the stamps must
        // come from the services at that later time and not from values kept when the context was
        // set.
        h_->services.setNow(QDateTime(QDate(2025, 6, 30), QTime(8, 0, 0)));
        h_->services.setLogOnName("heidi");
        adding ? prepareAddAndShow() : prepareEditAndShow(1);
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        const std::uint32_t recno = adding ? 4 : 1;
        QCOMPARE(field(recno, mt::CREATEDON), std::string(adding ? "30/06/2025" : "01/02/2024"));
        QCOMPARE(field(recno, mt::CREATEDBY), std::string(adding ? "heidi" : "alice"));
        QCOMPARE(field(recno, mt::MODIFIEDON), std::string(adding ? "" : "30/06/2025"));
        QCOMPARE(field(recno, mt::MODIFIEDBY), std::string(adding ? "" : "heidi"));
    }

    void completedRule_data() {
        QTest::addColumn<QString>("closed");  // null: no Closed key
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("completed");
        // The status must match the configured text exactly, including letter case: "Closed"
        // completes the issue and "closed" does not. A configured "Done" replaces the default
        // instead of adding to it.
        QTest::newRow("default CLOSED") << QString() << "Closed" << true;
        QTest::newRow("other letter case") << QString() << "closed" << false;
        QTest::newRow("other status") << QString() << "Open" << false;
        QTest::newRow("own CLOSED") << "Done"
                                    << "Done" << true;
        QTest::newRow("default no longer") << "Done"
                                           << "Closed" << false;
    }

    void completedRule() {
        QFETCH(QString, closed);
        QFETCH(QString, typed);
        QFETCH(bool, completed);
        if (!closed.isNull()) {
            h_->settings->writeString("Settings", "Closed", closed);
        }
        openStandard();
        prepareEditAndShow(1);
        // The reminder is ticked before the status is typed, because the status change is what
        // clears the tick. Set the other way round, the tick would survive and the check would say
        // nothing.
        editor_->dt_reminder->setDate(QDate(2025, 4, 4));
        editor_->dt_reminder->setTicked(true);
        typeStatus(typed);
        QCOMPARE(editor_->ck_completed->isChecked(), completed);
        // Closing clears the reminder's tick; anything else leaves it.
        QCOMPARE(editor_->dt_reminder->isTicked(), !completed);
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(field(1, mt::COMPLETED), completed ? today().toStdString() : std::string());
        QCOMPARE(field(1, mt::REMINDERON), completed ? std::string() : std::string("04/04/2025"));
    }

    void choosingFromTheListIsAStatusChange() {
        openStandard();
        // The list file is written before the editor is shown, since showStep reads it. Index 0 is
        // then "Open", which is chosen further down.
        h_->writeFile("status.dat", "Open\r\nClosed\r\n");
        prepareEditAndShow(3);
        QVERIFY(editor_->ck_completed->isChecked());
        // Picks a list entry without any typing. Leaving "Closed" must untick "Completed", and OK
        // then clears the completion date of 05/03/2025.
        editor_->cb_status->setCurrentIndex(0);
        QVERIFY(!editor_->ck_completed->isChecked());
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(field(3, mt::COMPLETED), std::string());
    }

    // Today is written only when the issue becomes completed in this edit: a
    // completed issue saved again keeps the day it was completed.
    void theCompletionDateIsSetOnlyWhenTheIssueBecomesCompleted_data() {
        QTest::addColumn<int>("recno");
        QTest::addColumn<QString>("typed");  // null: the status is left alone
        QTest::addColumn<QString>("completed");
        QTest::newRow("completed, saved unchanged") << 3 << QString() << "05/03/2025";
        QTest::newRow("completed, CLOSED typed again") << 3 << "Closed"
                                                       << "05/03/2025";
        QTest::newRow("completed, reopened") << 3 << "Reopened"
                                             << "";
        QTest::newRow("open, closed now") << 1 << "Closed" << today();
        QTest::newRow("open, saved unchanged") << 1 << QString() << "";
    }

    void theCompletionDateIsSetOnlyWhenTheIssueBecomesCompleted() {
        QFETCH(int, recno);
        QFETCH(QString, typed);
        QFETCH(QString, completed);
        openStandard();
        prepareEditAndShow(recno);
        if (!typed.isNull()) {
            typeStatus(typed);
        }
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(field(recno, mt::COMPLETED), completed.toStdString());
    }

    void aReportedOnThatIsNoDateIsKeptUnlessChanged() {
        openStandard();
        // Another tool wrote letters into record 2's REPORTEDON.
        h_->maindb.Close();
        {
            // The table is closed while its file is changed from outside and opened again
            // afterwards, so that it works from the changed bytes.
            QFile file(h_->folder + "Maindb.dbf");
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray header = file.read(12);
            // A dBASE header stores its own length in bytes 8 and 9, low byte first. Bytes 0x21
            // and 0x03, for example, would mean 0x0321, or 801.
            const qint64 headerLength = quint8(header[8]) | (qint64(quint8(header[9])) << 8);
            // Skips the header and one whole record to reach record 2, then goes 431 bytes into
            // it, where REPORTEDON starts. The text written there has 8 characters, the width of a
            // date field.
            QVERIFY(file.seek(headerLength + mt::kRecordLength + 431));
            file.write("notadate");
        }
        h_->maindb.Open();
        prepareEditAndShow(2);
        QCOMPARE(editor_->dt_reportedon->date(), fixedNow().date());
        editor_->ed_subject->setText("Edited");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        std::string bytes;
        // Compares the raw bytes, because reading the field as text goes through date conversion
        // and might not show the letters. The changed subject proves that the record was saved all
        // the same.
        QVERIFY(h_->maindb.ReadRecordBytes(2, bytes));
        QCOMPARE(bytes.substr(431, 8), std::string("notadate"));
        QCOMPARE(field(2, mt::SUBJECT), std::string("Edited"));
        QCOMPARE(field(2, mt::PRODUCT), std::string("Viewer"));
        // A date the user picks is written.
        prepareEditAndShow(2);
        // Sets the inner date box, as a pick by the user would, so the picker counts as changed
        // and its date replaces the letters.
        editor_->dt_reportedon->dateBox()->setDate(QDate(2025, 2, 2));
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(field(2, mt::REPORTEDON), std::string("02/02/2025"));
    }

    void incompleteInputDoesNothing_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("tableOpen");
        QTest::newRow("no product") << ""
                                    << "Open" << true;
        QTest::newRow("no status") << "Editor"
                                   << "" << true;
        QTest::newRow("table closed") << "Editor"
                                      << "Open" << false;
    }

    void incompleteInputDoesNothing() {
        QFETCH(QString, product);
        QFETCH(QString, status);
        QFETCH(bool, tableOpen);
        openStandard();
        prepareAddAndShow();
        editor_->cb_product->setEditText(product);
        editor_->cb_status->setEditText(status);
        // A value that no list knows. If OK got as far as learning list values, it would create
        // priority.dat, so the missing file shows that it stopped before that.
        editor_->cb_priority->setEditText("Brand new");
        if (!tableOpen) {
            h_->maindb.Close();
        }
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QVERIFY(editor_->isVisible());
        // No message box either: an incomplete form is left open silently.
        QVERIFY(h_->services.calls().isEmpty());
        QVERIFY(!QFileInfo::exists(h_->folder + "priority.dat"));
        if (!tableOpen) {
            // Opened again just so that the records can be counted.
            h_->maindb.Open();
        }
        QCOMPARE(h_->maindb.RecordCount(), 3u);
    }

    // ---- failures ------------------------------------------------------------------------

    void aRefusedWriteKeepsTheEditorOpenWithWhatWasTyped() {
        openStandard();
        prepareAddAndShow();
        editor_->cb_product->setEditText("Editor");
        editor_->cb_status->setEditText("Open");
        editor_->ed_subject->setText("Typed subject");
        const QString path = h_->folder + "Maindb.dbf";
        const qint64 size = QFileInfo(path).size();
        {
            test::FileSizeLimit full(static_cast<rlim_t>(size));
            QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        }
        QVERIFY(editor_->isVisible());
        const QList<widgets::DesktopCall> errors = h_->services.callsNamed("showError");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].arguments.join(' ').contains("EDatabaseError: "),
                 qPrintable(errors[0].arguments.join(' ')));
        QCOMPARE(QFileInfo(path).size(), size);
        QCOMPARE(h_->maindb.RecordCount(), 3u);
        QCOMPARE(h_->maindb.State(), engine::TDataSetState::dsBrowse);
        QCOMPARE(editor_->ed_subject->text(), QString("Typed subject"));
        QVERIFY(editor_->cb_product->isEnabled());
        // Once the disk has room, the same OK writes the record once.
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        QCOMPARE(h_->maindb.RecordCount(), 4u);
        QCOMPARE(field(4, mt::SUBJECT), std::string("Typed subject"));
    }

    void anUnwritableListFileIsReportedAfterTheRecordIsPosted() {
        openStandard();
        h_->writeFile("priority.dat", "High\r\nLow\r\n");
        prepareEditAndShow(1);
        editor_->cb_priority->setEditText("Urgent");
        editor_->ed_subject->setText("Posted");
        // A folder in the list file's place cannot be replaced by a file.
        QVERIFY(QFile::remove(h_->folder + "priority.dat"));
        h_->writeFile("priority.dat/keep", "x");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QVERIFY(editor_->isVisible());
        const QList<widgets::DesktopCall> errors = h_->services.callsNamed("showError");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].arguments.contains("Exception: Cannot create file " + h_->folder +
                                              "priority.dat"),
                 qPrintable(errors[0].arguments.join('|')));
        QCOMPARE(field(1, mt::SUBJECT), std::string("Posted"));
        QVERIFY(QDir(h_->folder + "priority.dat").removeRecursively());
        // The posted record is not written twice: OK goes on with what is left.
        QVERIFY(!editor_->ed_subject->isEnabled());
        h_->services.clearCalls();
        WriteTrace trace;
        h_->maindb.AddObserver(&trace);
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        h_->maindb.RemoveObserver(&trace);
        QVERIFY(trace.fields.empty());
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        QCOMPARE(h_->readFile("priority.dat"), QByteArray("High\r\nLow\r\nUrgent\r\n"));
        // The next use starts with the inputs open again.
        prepareEditAndShow(1);
        QVERIFY(editor_->ed_subject->isEnabled());
    }

    // ---- lists -------------------------------------------------------------------------------

    void learnedListValuesEndWithCrLf() {
        openStandard();
        // "Low" ends with a bare line feed. Both line endings are accepted on reading, and the
        // untouched file keeps its mix because it is not rewritten for a value that is already
        // known.
        h_->writeFile("priority.dat", "High\r\nLow\n");
        h_->writeFile("result.dat", "Fixed\r\n");
        prepareEditAndShow(1);
        QCOMPARE(itemsOf(editor_->cb_priority), QStringList({"High", "Low"}));
        QCOMPARE(editor_->m_priority->entries(), QStringList({"High", "Low"}));
        editor_->cb_priority->setEditText("low");
        // There is no severity.dat yet, so this value has to create the file, whereas the result
        // below is appended to an existing one.
        editor_->cb_severity->setEditText("Major");
        editor_->cb_result->setEditText("Won't fix");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(editor_->result(), int(QDialog::Accepted));
        // Known in another letter case: the file is left as it was.
        QCOMPARE(h_->readFile("priority.dat"), QByteArray("High\r\nLow\n"));
        // A missing file is created by the first learned value.
        QCOMPARE(h_->readFile("severity.dat"), QByteArray("Major\r\n"));
        QCOMPARE(h_->readFile("result.dat"), QByteArray("Fixed\r\nWon't fix\r\n"));
        QCOMPARE(itemsOf(editor_->cb_result), QStringList({"Fixed", "Won't fix"}));
        // The kept lists outlive a file that vanishes.
        QFile::remove(h_->folder + "result.dat");
        prepareEditAndShow(1);
        // With the file gone, the editor falls back on the entries it still holds. The next
        // learned value then restores the file with all three lines, not just the new one.
        QCOMPARE(editor_->m_result->entries(), QStringList({"Fixed", "Won't fix"}));
        editor_->cb_result->setEditText("Duplicate");
        QTest::mouseClick(editor_->btn_ok, Qt::LeftButton);
        QCOMPARE(h_->readFile("result.dat"), QByteArray("Fixed\r\nWon't fix\r\nDuplicate\r\n"));
    }

    void showFillsListsFromTheVisibleRecords() {
        openStandard();
        h_->writeFile("status.dat", "Open\r\n\r\nClosed\r\n");
        // Records 1 and 2 are open and pass the filter; record 3 is closed and does not. First and
        // Next then put the table on record 2.
        h_->maindb.SetFilter("STATUS = 'Open'");
        h_->maindb.SetFiltered(true);
        h_->maindb.First();
        h_->maindb.Next();
        QCOMPARE(h_->maindb.RecNo(), 2);
        QVERIFY(editor_->prepareEdit());
        editor_->cb_status->setEditText("Typed");
        editor_->showStep();
        // Filling the lists looks through the visible records, so the table must be brought back
        // to where it was, or the editor would save into another record.
        QCOMPARE(h_->maindb.RecNo(), 2);
        QCOMPARE(itemsOf(editor_->cb_product), QStringList({"Editor", "Viewer"}));
        QCOMPARE(itemsOf(editor_->cb_version), QStringList({"1.0", "2.0"}));
        // "dave" repeats "Dave" in another letter case; Erin's issue is filtered out.
        QCOMPARE(itemsOf(editor_->cb_assigned), QStringList({"Dave"}));
        QCOMPARE(itemsOf(editor_->cb_category), QStringList());
        // The status entries come from status.dat in file order, with the blank line kept as an
        // entry. The text typed before showStep survives the refill.
        QCOMPARE(itemsOf(editor_->cb_status), QStringList({"Open", "", "Closed"}));
        QCOMPARE(editor_->cb_status->currentText(), QString("Typed"));
        QCOMPARE(editor_->cb_product->currentText(), QString("Viewer"));
    }

    void hintsShowSubjectsLongerThan30Characters() {
        openStandard();
        prepareEditAndShow(1);
        editor_->hide();
        // 31 characters is the shortest text that gets a hint and 30 the longest that does not.
        // The texts are set before showStep because that is the step that puts up the hints.
        editor_->ed_subject->setText(QString(31, 'x'));
        editor_->ed_details->setText(QString(30, 'y'));
        editor_->showStep();
        QCOMPARE(editor_->ed_subject->toolTip(), QString(31, 'x'));
        QCOMPARE(editor_->ed_details->toolTip(), QString());
    }

    void attachmentBrowse() {
        openStandard();
        prepareAddAndShow();
        editor_->ed_attachment->setText("typed");
        editor_->SpeedButton11->click();  // cancelled
        QCOMPARE(editor_->ed_attachment->text(), QString("typed"));
        const QList<widgets::DesktopCall> dialogs = h_->services.callsNamed("openFileName");
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(dialogs[0].arguments.contains(h_->folder + "attachments"));
        QVERIFY(dialogs[0].arguments.contains("All files (*)"));
        h_->services.queueOpenFileName(h_->folder + "attachments/plan.pdf");
        editor_->SpeedButton11->click();
        QCOMPARE(editor_->ed_attachment->text(), QString("attachments/plan.pdf"));
        h_->services.queueOpenFileName(h_->folder + "notes.txt");
        editor_->SpeedButton11->click();
        QCOMPARE(editor_->ed_attachment->text(), QString("notes.txt"));
    }

    // ---- Delete ------------------------------------------------------------------------------

    void deleteAsksAndLeavesSubIssues() {
        openStandard();
        QWidget window;
        editors::IssueEditorContext context = h_->context();
        context.window = &window;
        editor_->setContext(context);
        goTo(1);
        deleteIssue();  // answered No
        QCOMPARE(h_->services.callsNamed("confirm").size(), 1);
        QVERIFY(h_->services.callsNamed("confirm")[0].arguments.contains("Are you sure?"));
        QVERIFY(h_->maindb.IsRecordVisible(1));
        h_->services.queueConfirmation(true);
        deleteIssue();
        QVERIFY(!h_->maindb.IsRecordVisible(1));
        QCOMPARE(h_->maindb.RecordCount(), 3u);
        QCOMPARE(h_->subdb.RecordCount(), 2u);
        QVERIFY(h_->subdb.IsRecordVisible(1) && h_->subdb.IsRecordVisible(2));
        QCOMPARE(h_->fieldOf(h_->subdb, 1, st::ISSUEID), std::string("m1"));
        QCOMPARE(h_->products.count(), 2);
        QVERIFY(h_->services.callsNamed("showError").isEmpty());
    }

    void deleteWithoutAVisibleRecordReportsTheTablesRefusal() {
        openStandard();
        h_->maindb.SetFilter("PRODUCT = 'None'");
        h_->maindb.SetFiltered(true);
        h_->services.queueConfirmation(true);
        deleteIssue();
        const QList<widgets::DesktopCall> errors = h_->services.callsNamed("showError");
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].arguments.join(' ').contains("EDatabaseError: maindb: "));
        h_->maindb.SetFiltered(false);
        QCOMPARE(h_->maindb.VisibleRecordNumbers().size(), std::size_t(3));
    }
};

QTEST_MAIN(TmainissuefrmTest)
#include "tmainissuefrm_qtest.moc"
