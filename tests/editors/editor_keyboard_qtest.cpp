#include "editors/date_picker.h"
#include "editors/read_only_check_box.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "tests/support/editor_harness.h"
#include "tests/support/tab_walk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;
using browser::testing::mainIssue;
using browser::testing::subIssue;
using test::TabStops;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

enum Editor { MainEditor, SubEditor };

const QByteArray kStatusList = "Open\r\nClosed\r\nCancelled\r\n";

template <typename Dialog>
TabStops pickerStops(TabStops stops, const Dialog&, editors::DatePicker* picker,
                     const QString& name) {
    if (picker->tickBox() != nullptr) {
        stops.add(picker->tickBox(), name + " tick");
    }
    return stops.add(picker->dateBox(), name + " date");
}

}  // namespace

// The editors as a keyboard user meets them: Tab through every input from
// top to bottom and on to OK and Cancel, and Enter that takes what the status
// box completed and saves.
class EditorKeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void tabVisitsEveryInputOnceAndComesRound_data();
    void tabVisitsEveryInputOnceAndComesRound();
    void oneEnterTakesTheStatusCompletionAndSaves_data();
    void oneEnterTakesTheStatusCompletionAndSaves();
    void subEditorAppliesTheClosedStatusAsItIsTyped();

  private:
    static void editors();
    // Opens the editor for a new issue, shown and active, with the focus on
    // its first input.
    QDialog& openForAdd(Editor editor);
    TabStops stopsOf(Editor editor) const;

    std::unique_ptr<editors::testing::EditorHarness> harness_;
    std::unique_ptr<Tmainissuefrm> mainEditor_;
    std::unique_ptr<Tsubissuefrm> subEditor_;
};

void EditorKeyboardTest::init() {
    harness_ = std::make_unique<editors::testing::EditorHarness>();
    harness_->openDatabase({mainIssue("m1", "Editor")}, {subIssue("m1", "s1")});
    harness_->writeFile("status.dat", kStatusList);
    mainEditor_ = std::make_unique<Tmainissuefrm>();
    mainEditor_->setContext(harness_->context());
    subEditor_ = std::make_unique<Tsubissuefrm>();
    subEditor_->setContext(harness_->context());
}

void EditorKeyboardTest::cleanup() {
    mainEditor_.reset();
    subEditor_.reset();
    harness_.reset();
}

void EditorKeyboardTest::editors() {
    QTest::addColumn<int>("editor");
    QTest::newRow("main-issue editor") << int(MainEditor);
    QTest::newRow("sub-issue editor") << int(SubEditor);
}

QDialog& EditorKeyboardTest::openForAdd(Editor editor) {
    QDialog* dialog = nullptr;
    QWidget* first = nullptr;
    if (editor == MainEditor) {
        harness_->maindb.First();
        [&] { QVERIFY(mainEditor_->prepareAdd()); }();
        mainEditor_->showStep();
        dialog = mainEditor_.get();
        first = mainEditor_->cb_product;
    } else {
        harness_->maindb.First();
        [&] { QVERIFY(subEditor_->prepareAdd()); }();
        dialog = subEditor_.get();
        first = subEditor_->ed_subject;
    }
    dialog->show();
    QApplication::setActiveWindow(dialog);
    [&] { QVERIFY(QTest::qWaitForWindowActive(dialog)); }();
    first->setFocus(Qt::OtherFocusReason);
    return *dialog;
}

TabStops EditorKeyboardTest::stopsOf(Editor editor) const {
    TabStops stops;
    if (editor == MainEditor) {
        Tmainissuefrm& e = *mainEditor_;
        stops.add(e.cb_product, "product")
            .add(e.cb_version, "version")
            .add(e.cb_component, "component")
            .add(e.ed_subject, "subject")
            .add(e.ed_details, "details")
            .add(e.cb_category, "category")
            .add(e.cb_priority, "priority")
            .add(e.cb_severity, "severity");
        stops = pickerStops(stops, e, e.dt_reportedon, "reported on");
        stops.add(e.cb_reportedby, "reported by").add(e.cb_assigned, "assigned");
        stops = pickerStops(stops, e, e.dt_due, "due");
        stops = pickerStops(stops, e, e.dt_started, "started");
        stops = pickerStops(stops, e, e.dt_finished, "finished");
        stops.add(e.cb_available, "available")
            .add(e.ed_attachment, "attachment")
            .add(e.SpeedButton11, "browse")
            .add(e.cb_result, "result")
            .add(e.cb_status, "status");
        stops = pickerStops(stops, e, e.dt_reminder, "reminder");
        // The identifier, shown read-only, stands first: a screen reader
        // reads it when Tab comes round.
        return stops.add(e.btn_ok, "OK").add(e.btn_cancel, "Cancel").add(e.idfield, "ID");
    }
    Tsubissuefrm& e = *subEditor_;
    stops.add(e.ed_subject, "subject")
        .add(e.ed_details, "details")
        .add(e.cb_priority, "priority")
        .add(e.cb_assigned, "assigned");
    stops = pickerStops(stops, e, e.dt_due, "due");
    stops = pickerStops(stops, e, e.dt_started, "started");
    stops = pickerStops(stops, e, e.dt_finished, "finished");
    stops.add(e.ed_attachment, "attachment")
        .add(e.SpeedButton11, "browse")
        .add(e.cb_status, "status");
    stops = pickerStops(stops, e, e.dt_reminder, "reminder");
    return stops.add(e.btn_ok, "OK").add(e.btn_cancel, "Cancel");
}

void EditorKeyboardTest::tabVisitsEveryInputOnceAndComesRound_data() {
    QTest::addColumn<int>("editor");
    QTest::addColumn<bool>("forward");
    QTest::newRow("main-issue editor, Tab") << int(MainEditor) << true;
    QTest::newRow("main-issue editor, Shift+Tab") << int(MainEditor) << false;
    QTest::newRow("sub-issue editor, Tab") << int(SubEditor) << true;
    QTest::newRow("sub-issue editor, Shift+Tab") << int(SubEditor) << false;
}

void EditorKeyboardTest::tabVisitsEveryInputOnceAndComesRound() {
    QFETCH(int, editor);
    QFETCH(bool, forward);
    openForAdd(Editor(editor));
    const TabStops stops = stopsOf(Editor(editor));
    // As text, so that a failure shows where the chain went astray.
    QCOMPARE(test::walkTabChain(stops, forward).join(" > "),
             test::roundTrip(stops, forward).join(" > "));
}

void EditorKeyboardTest::oneEnterTakesTheStatusCompletionAndSaves_data() {
    editors();
}

void EditorKeyboardTest::oneEnterTakesTheStatusCompletionAndSaves() {
    QFETCH(int, editor);
    QDialog& dialog = openForAdd(Editor(editor));
    QComboBox* status = nullptr;
    QCheckBox* completed = nullptr;
    if (editor == MainEditor) {
        mainEditor_->cb_product->setEditText("Editor");
        status = mainEditor_->cb_status;
        completed = mainEditor_->ck_completed;
    } else {
        subEditor_->ed_subject->setText("Typed");
        status = subEditor_->cb_status;
        completed = subEditor_->ck_completed;
    }
    status->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "C");
    // The box completes the typed "C" to the first status that begins so.
    QCOMPARE(status->currentText(), QString("Closed"));
    QCOMPARE(status->lineEdit()->selectedText(), QString("losed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(completed->isChecked());
    if (editor == MainEditor) {
        engine::TDbfTable& table = harness_->maindb;
        QCOMPARE(table.RecordCount(), 2u);
        QCOMPARE(harness_->fieldOf(table, 2, mt::STATUS), std::string("Closed"));
        QVERIFY(!harness_->fieldOf(table, 2, mt::COMPLETED).empty());
    } else {
        const auto record = harness_->recordOf(harness_->subdb, 2);
        QCOMPARE(record.at(st::STATUS), std::string("Closed"));
        QVERIFY(!record.at(st::COMPLETED).empty());
    }
}

// As in the main-issue editor, "Completed" follows the status text while it
// is typed, not only once Enter or the next box takes it.
void EditorKeyboardTest::subEditorAppliesTheClosedStatusAsItIsTyped() {
    openForAdd(SubEditor);
    Tsubissuefrm& editor = *subEditor_;
    editor.dt_reminder->setTicked(true);
    editor.cb_status->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "Closed");
    QVERIFY(editor.isVisible());
    QVERIFY(editor.ck_completed->isChecked());
    QVERIFY(!editor.dt_reminder->isTicked());
    // Taking letters away makes it another status again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(editor.cb_status->currentText(), QString("Close"));
    QVERIFY(!editor.ck_completed->isChecked());
}

QTEST_MAIN(EditorKeyboardTest)
#include "editor_keyboard_qtest.moc"
