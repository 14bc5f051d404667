#include "editors/click_label.h"
#include "editors/date_picker.h"
#include "editors/sub_issue_commands.h"
#include "editors/tsubissuefrm.h"
#include "engine/table/dbf_table.h"
#include "store/settings_keys.h"
#include "tests/support/editor_harness.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unreadable_small_files.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace quorvel;
using editors::DatePicker;
using editors::EditorMode;
using editors::testing::EditorHarness;
using editors::testing::Record;
namespace st = store::sub_table;

namespace {

const QDate kToday = editors::testing::fixedNow().date();
const std::string kTodayText = editors::testing::dateText(kToday);

// The extra fields go behind the standard ones. Where both name the same field, as with the status
// of s13, the later value is the one that ends up in the table.
Record sub(const std::string& owner, const std::string& id, Record extra = {}) {
    Record record = browser::testing::subIssue(owner, id);
    record.insert(record.end(), extra.begin(), extra.end());
    return record;
}

std::unique_ptr<EditorHarness> standardHarness() {
    using browser::testing::mainIssue;
    auto harness = std::make_unique<EditorHarness>();
    harness->openDatabase(
        std::vector<Record>{mainIssue("m1", "Quorvel"), mainIssue("m2", "Quorvel")},
        std::vector<Record>{
            sub("m1", "s11",
                {{st::PRIORITY, "High"},
                 {st::ASSIGNED, "Bob"},
                 {st::DUE, "01/02/2024"},
                 {st::CREATEDON, "02/01/2024"},
                 {st::CREATEDBY, "alice"}}),
            sub("m2", "s21", {{st::ASSIGNED, "dave"}}),
            sub("m1", "s12", {{st::ASSIGNED, "bob"}}),
            sub("m1", "s13",
                {{st::ASSIGNED, "Eve"},
                 {st::STATUS, "Closed"},
                 {st::COMPLETED, "05/01/2024"},
                 {st::REMINDERON, "10/01/2024"},
                 {st::MODIFIEDON, "06/01/2024"},
                 {st::MODIFIEDBY, "alice"}}),
        });
    return harness;
}

// Keeps the order and the empty entries, so a comparison also finds a repeated, missing or
// misplaced one.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

// The user types into a box: text that was there is replaced.
void typeInto(QWidget* box, const QString& text) {
    // Takes a line edit or an editable combo box, whose inner line edit gets the keys. Other
    // widgets have neither and would leave a null pointer.
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (edit == nullptr) {
        edit = qobject_cast<QComboBox*>(box)->lineEdit();
    }
    edit->selectAll();
    // An empty text sends no keys at all, so the selected old text would stay; the Delete key
    // removes it.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, text);
}

}  // namespace

class SubIssueEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    // The dialog
    void controlsCarryNamesCaptionsAndLimits_data();
    void controlsCarryNamesCaptionsAndLimits();
    void tabOrderRunsTopToBottom();
    void dialogIsResizableAndFitsTheSmallScreen();
    void enterIsOkAndEscapeAndTheIdCaptionCancel_data();
    void enterIsOkAndEscapeAndTheIdCaptionCancel();
    void completedCannotBeChangedByTheUser();
    void pickersTickWhenTheUserChangesTheDate();

    // Add, Edit and Show
    void addStartsEmptyForTheCurrentMainIssue();
    void addWithoutCurrentMainIssueLeavesTheIdEmptyAndOkDoesNothing();
    void addAndEditAreRefusedWhileATableIsClosed_data();
    void addAndEditAreRefusedWhileATableIsClosed();
    void editLoadsTheCurrentSubIssue();
    void showLoadsListsAndTheAssigneesOnShowAndKeepsTheRecord();
    void showKeepsListsWhoseFileIsGone();
    void hintsShowOnlyTextsLongerThanThirty_data();
    void hintsShowOnlyTextsLongerThanThirty();

    // Rules
    void completedRule_data();
    void completedRule();
    void preparingIsNoStatusChange();
    void completionDateIsSetOnlyWhenTheIssueBecomesCompleted_data();
    void completionDateIsSetOnlyWhenTheIssueBecomesCompleted();
    void stampsFollowTheEditorsOwnMode();

    // OK
    void okInAddModeWritesExactlyTheseFields();
    void okInEditModeRewritesTheRecordKeepingItsIdentifierAndCreation();
    void newIdentifiersAreUniqueInTheTable();
    void incompleteInputDoesNothing_data();
    void incompleteInputDoesNothing();
    void refusedWriteKeepsTheDialogOpenWithWhatWasTyped();
    void okLearnsANewPriorityIntoACrLfFile_data();
    void okLearnsANewPriorityIntoACrLfFile();
    void unwritablePriorityFileIsReportedAfterTheRecordIsPosted();
    void aPriorityFileThatCannotBeReadIsToldAndNeverRewritten_data();
    void aPriorityFileThatCannotBeReadIsToldAndNeverRewritten();
    void editOfASubIssueThatLeftTheViewIsRefused();

    // Attachment browse and Delete
    void attachmentBrowseStoresThePathRelativeToTheProgramFolder_data();
    void attachmentBrowseStoresThePathRelativeToTheProgramFolder();
    void deleteAsksAndRemovesOnlyOnYes_data();
    void deleteAsksAndRemovesOnlyOnYes();

  private:
    // Add or Edit through the commands, then the editor as the user sees it.
    void open(EditorMode mode);

    std::unique_ptr<EditorHarness> h_;
    std::unique_ptr<Tsubissuefrm> editor_;
    std::unique_ptr<editors::SubIssueCommands> commands_;
    // Showings since init, or since a test set it back to 0. A refused command must leave it as it
    // was.
    int shown_ = 0;
};

void SubIssueEditorTest::init() {
    h_ = standardHarness();
    editor_ = std::make_unique<Tsubissuefrm>();
    editor_->setContext(h_->context());
    shown_ = 0;
    commands_ = std::make_unique<editors::SubIssueCommands>(*editor_, [this](Tsubissuefrm& editor) {
        ++shown_;
        editor.show();
    });
}

void SubIssueEditorTest::cleanup() {
    commands_.reset();
    editor_.reset();
    h_.reset();
}

// Goes through the commands rather than the editor's own prepare functions, so that their refusals
// and their choice of mode are tested too. Edit takes the sub table's current record and Add the
// main table's, so a test must set these before it calls this.
void SubIssueEditorTest::open(EditorMode mode) {
    if (mode == EditorMode::Add) {
        commands_->add();
    } else {
        commands_->edit();
    }
}

// ---- the dialog -----------------------------------------------------------------

void SubIssueEditorTest::controlsCarryNamesCaptionsAndLimits_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("limit");  // 0: a date picker; -1: no input
    // The only row with -1: the box displays the main issue's identifier and must be disabled.
    QTest::newRow("main issue id") << "ed_mainissueid"
                                   << "idlbl"
                                   << "Main Issue ID" << true << -1;
    // A limit above 0 is the greatest text length the box may accept.
    QTest::newRow("subject") << "ed_subject"
                             << "subjectlbl"
                             << "Subject" << true << 80;
    QTest::newRow("details") << "ed_details"
                             << "detailslbl"
                             << "Details" << false << 200;
    QTest::newRow("priority") << "cb_priority"
                              << "prioritylbl"
                              << "Priority" << false << 20;
    QTest::newRow("assigned") << "cb_assigned"
                              << "assignedlbl"
                              << "Assigned" << false << 50;
    QTest::newRow("due") << "dt_due"
                         << "duelbl"
                         << "Due" << false << 0;
    QTest::newRow("started") << "dt_started"
                             << "startedlbl"
                             << "Started" << false << 0;
    QTest::newRow("finished") << "dt_finished"
                              << "finishedlbl"
                              << "Finished" << false << 0;
    QTest::newRow("attachment") << "ed_attachment"
                                << "attachmentlbl"
                                << "Attachment/Weblink" << false << 150;
    QTest::newRow("status") << "cb_status"
                            << "statuslbl"
                            << "Status" << true << 20;
    QTest::newRow("reminder") << "dt_reminder"
                              << "reminderlbl"
                              << "Reminder Date" << false << 0;
}

void SubIssueEditorTest::controlsCarryNamesCaptionsAndLimits() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(bool, required);
    QFETCH(int, limit);
    Tsubissuefrm& editor = *editor_;
    QCOMPARE(editor.windowTitle(), QString("Sub Issue Record"));
    auto* input = editor.findChild<QWidget*>(control);
    auto* captionLabel = editor.findChild<QLabel*>(label);
    QVERIFY(input != nullptr);
    QVERIFY(captionLabel != nullptr);
    QCOMPARE(captionLabel->text(), caption);
    QCOMPARE(captionLabel->buddy(), input);
    QCOMPARE(captionLabel->palette().color(QPalette::WindowText) == QColor(Qt::red), required);
    QCOMPARE(input->accessibleName(), caption);
    if (auto* box = qobject_cast<QLineEdit*>(input)) {
        QCOMPARE(box->isEnabled(), limit >= 0);
        if (limit > 0) {
            QCOMPARE(box->maxLength(), limit);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->lineEdit()->maxLength(), limit);
    } else {
        auto* picker = qobject_cast<DatePicker*>(input);
        QVERIFY(picker != nullptr);
        QVERIFY(picker->hasTick());
        QVERIFY(picker->dateBox()->calendarPopup());
        QCOMPARE(picker->dateBox()->accessibleName(), caption);
        QCOMPARE(picker->tickBox()->accessibleName(), caption);
    }
    // A translated caption names the input at the next showing.
    captionLabel->setText("Translated " + caption);
    editor.show();
    QCOMPARE(input->accessibleName(), "Translated " + caption);
}

void SubIssueEditorTest::tabOrderRunsTopToBottom() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    QApplication::setActiveWindow(&editor);
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    const QStringList controls{"ed_subject",    "ed_details", "cb_priority", "cb_assigned",
                               "dt_due",        "dt_started", "dt_finished", "ed_attachment",
                               "SpeedButton11", "cb_status",  "dt_reminder", "btn_ok",
                               "btn_cancel"};
    // The control a focused widget belongs to (a picker has two parts).
    const auto controlOf = [&](QWidget* widget) {
        for (; widget != nullptr && widget != &editor; widget = widget->parentWidget()) {
            if (controls.contains(widget->objectName())) {
                return widget->objectName();
            }
        }
        return QString();
    };
    QStringList visited{controlOf(QApplication::focusWidget())};
    // Tab also steps through the sections of a date box before leaving it.
    for (int i = 0; i < 60 && visited.size() <= controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString now = controlOf(QApplication::focusWidget());
        if (now != visited.last()) {
            visited << now;
        }
    }
    QCOMPARE(visited, controls + QStringList{"ed_subject"});
}

void SubIssueEditorTest::dialogIsResizableAndFitsTheSmallScreen() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    QVERIFY(editor.isSizeGripEnabled());
    QVERIFY(editor.minimumSize() != editor.maximumSize());
    // Room is left for a task bar and the window frame.
    QVERIFY2(editor.height() <= 768 - 80, qPrintable(QString::number(editor.height())));
    QVERIFY(editor.width() <= 1366);
    editor.resize(900, 700);
    QCOMPARE(editor.size(), QSize(900, 700));
    // Wider boxes take the room.
    QVERIFY(editor.ed_subject->width() > 600);
}

void SubIssueEditorTest::enterIsOkAndEscapeAndTheIdCaptionCancel_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("written");
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("OK clicked") << "ok" << true;
    QTest::newRow("Esc") << "escape" << false;
    QTest::newRow("Cancel clicked") << "cancel" << false;
    QTest::newRow("click on the Main Issue ID caption") << "idlbl" << false;
    // The last row takes the final branch of the test, which closes the window itself.
    QTest::newRow("close box") << "close" << false;
}

void SubIssueEditorTest::enterIsOkAndEscapeAndTheIdCaptionCancel() {
    QFETCH(QString, action);
    QFETCH(bool, written);
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Typed");
    typeInto(editor.cb_status, "Open");
    QVERIFY(editor.btn_ok->isDefault());
    if (action == "enter") {
        QTest::keyClick(editor.ed_subject, Qt::Key_Return);
    } else if (action == "ok") {
        QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    } else if (action == "escape") {
        QTest::keyClick(editor.ed_subject, Qt::Key_Escape);
    } else if (action == "cancel") {
        QTest::mouseClick(editor.btn_cancel, Qt::LeftButton);
    } else if (action == "idlbl") {
        QTest::mouseClick(editor.idlbl, Qt::LeftButton);
    } else {
        editor.close();
    }
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), written ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(h_->subdb.RecordCount(), written ? 5u : 4u);
}

void SubIssueEditorTest::completedCannotBeChangedByTheUser() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    QCOMPARE(editor.ck_completed->text(), QString("Completed"));
    QTest::mouseClick(editor.ck_completed, Qt::LeftButton);
    QTest::keyClick(editor.ck_completed, Qt::Key_Space);
    QVERIFY(!editor.ck_completed->isChecked());
    QCOMPARE(editor.ck_completed->focusPolicy(), Qt::NoFocus);
}

void SubIssueEditorTest::pickersTickWhenTheUserChangesTheDate() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    QVERIFY(!editor.dt_due->isTicked());
    QCOMPARE(editor.dt_due->date(), kToday);
    editor.dt_due->setDate(QDate(2024, 5, 1));  // by the program: no tick
    QVERIFY(!editor.dt_due->isTicked());
    editor.dt_due->dateBox()->setFocus();
    QTest::keyClick(editor.dt_due->dateBox(), Qt::Key_Up);
    QVERIFY(editor.dt_due->isTicked());
    QVERIFY(editor.dt_due->date() != QDate(2024, 5, 1));
    // The year always shows four digits.
    QVERIFY(editor.dt_due->dateBox()->displayFormat().contains("yyyy"));
}

// ---- Add, Edit and Show ---------------------------------------------------------

void SubIssueEditorTest::addStartsEmptyForTheCurrentMainIssue() {
    Tsubissuefrm& editor = *editor_;
    // An edit of a completed sub-issue with dates leaves its texts behind...
    h_->subdb.SetRecNo(4);
    open(EditorMode::Edit);
    editor.reject();
    // ...which Add clears, taking the main table's current issue.
    h_->maindb.SetRecNo(2);
    open(EditorMode::Add);
    QCOMPARE(shown_, 2);
    QCOMPARE(editor.mode(), EditorMode::Add);
    QCOMPARE(editor.ed_mainissueid->text(), QString("m2"));
    for (QLineEdit* box : {editor.ed_subject, editor.ed_details, editor.ed_attachment}) {
        QCOMPARE(box->text(), QString());
    }
    for (QComboBox* box : {editor.cb_priority, editor.cb_assigned, editor.cb_status}) {
        QCOMPARE(box->currentText(), QString());
    }
    for (DatePicker* picker :
         {editor.dt_due, editor.dt_started, editor.dt_finished, editor.dt_reminder}) {
        QCOMPARE(picker->date(), kToday);
        QVERIFY(!picker->isTicked());
    }
    QVERIFY(!editor.ck_completed->isChecked());
}

void SubIssueEditorTest::addWithoutCurrentMainIssueLeavesTheIdEmptyAndOkDoesNothing() {
    Tsubissuefrm& editor = *editor_;
    h_->maindb.SetFilter("PRODUCT='nothing'");
    h_->maindb.SetFiltered(true);
    QCOMPARE(h_->maindb.RecNo(), -1);
    open(EditorMode::Add);
    QCOMPARE(shown_, 1);
    QCOMPARE(editor.ed_mainissueid->text(), QString());
    typeInto(editor.ed_subject, "Orphan");
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QCOMPARE(h_->subdb.RecordCount(), 4u);
    QVERIFY(h_->services.calls().isEmpty());
}

void SubIssueEditorTest::addAndEditAreRefusedWhileATableIsClosed_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("situation");
    QTest::newRow("add, main table closed") << false << "main closed";
    QTest::newRow("add, sub table closed") << false << "sub closed";
    QTest::newRow("edit, main table closed") << true << "main closed";
    QTest::newRow("edit, sub table closed") << true << "sub closed";
    // Here both tables stay open and a filter hides every sub-issue, which leaves Edit with
    // nothing to load.
    QTest::newRow("edit, no current sub-issue") << true << "no sub-issue";
}

void SubIssueEditorTest::addAndEditAreRefusedWhileATableIsClosed() {
    QFETCH(bool, edit);
    QFETCH(QString, situation);
    if (situation == "main closed") {
        h_->maindb.Close();
    } else if (situation == "sub closed") {
        h_->subdb.Close();
    } else {
        h_->subdb.SetFilter("ISSUEID='none'");
        h_->subdb.SetFiltered(true);
    }
    // The other mode first, so that the command is seen to set its own.
    open(edit ? EditorMode::Add : EditorMode::Edit);
    editor_->hide();
    shown_ = 0;
    open(edit ? EditorMode::Edit : EditorMode::Add);
    QCOMPARE(shown_, 0);
    QCOMPARE(editor_->mode(), edit ? EditorMode::Edit : EditorMode::Add);
}

void SubIssueEditorTest::editLoadsTheCurrentSubIssue() {
    Tsubissuefrm& editor = *editor_;
    h_->subdb.SetRecNo(4);
    open(EditorMode::Edit);
    QCOMPARE(editor.mode(), EditorMode::Edit);
    QCOMPARE(editor.ed_mainissueid->text(), QString("m1"));
    QCOMPARE(editor.ed_subject->text(), QString("Sub subject s13"));
    QCOMPARE(editor.ed_details->text(), QString("Sub details s13"));
    QCOMPARE(editor.cb_assigned->currentText(), QString("Eve"));
    QCOMPARE(editor.cb_status->currentText(), QString("Closed"));
    QVERIFY(editor.ck_completed->isChecked());
    QVERIFY(editor.dt_reminder->isTicked());
    QCOMPARE(editor.dt_reminder->date(), QDate(2024, 1, 10));
    QVERIFY(!editor.dt_due->isTicked());
    QCOMPARE(editor.dt_due->date(), kToday);
    editor.reject();

    h_->subdb.SetRecNo(1);
    open(EditorMode::Edit);
    QCOMPARE(editor.cb_priority->currentText(), QString("High"));
    QCOMPARE(editor.cb_assigned->currentText(), QString("Bob"));
    QVERIFY(editor.dt_due->isTicked());
    QCOMPARE(editor.dt_due->date(), QDate(2024, 2, 1));
    QVERIFY(!editor.ck_completed->isChecked());
    QVERIFY(!editor.dt_reminder->isTicked());
}

void SubIssueEditorTest::showLoadsListsAndTheAssigneesOnShowAndKeepsTheRecord() {
    Tsubissuefrm& editor = *editor_;
    h_->writeFile("priority.dat", "High\r\nlow\n\rUrgent");
    h_->writeFile("status.dat", "Open\r\nClosed\r\n");
    h_->subdb.SetFilter("ISSUEID='m1'");
    h_->subdb.SetFiltered(true);
    h_->subdb.SetRecNo(3);
    open(EditorMode::Edit);
    QCOMPARE(items(editor.cb_priority), (QStringList{"High", "low", "", "Urgent"}));
    QCOMPARE(editor.m_priority->entries(), (QStringList{"High", "low", "", "Urgent"}));
    QCOMPARE(items(editor.cb_status), (QStringList{"Open", "Closed"}));
    // Only the sub-issues on show, each assignee once whatever its case.
    QCOMPARE(items(editor.cb_assigned), (QStringList{"Bob", "Eve"}));
    // The texts loaded stay in the boxes, and the edited record stays current.
    QCOMPARE(editor.cb_assigned->currentText(), QString("bob"));
    QCOMPARE(editor.cb_status->currentText(), QString("Open"));
    QCOMPARE(h_->subdb.RecNo(), 3);
}

void SubIssueEditorTest::showKeepsListsWhoseFileIsGone() {
    Tsubissuefrm& editor = *editor_;
    h_->writeFile("priority.dat", "High\r\n");
    h_->writeFile("status.dat", "Open\r\n");
    open(EditorMode::Add);
    editor.reject();
    QVERIFY(QFile::remove(h_->folder + "priority.dat"));
    QVERIFY(QFile::remove(h_->folder + "status.dat"));
    open(EditorMode::Add);
    QCOMPARE(items(editor.cb_priority), QStringList{"High"});
    QCOMPARE(editor.m_priority->entries(), QStringList{"High"});
    QCOMPARE(items(editor.cb_status), QStringList{"Open"});
    QVERIFY(h_->services.calls().isEmpty());
}

void SubIssueEditorTest::hintsShowOnlyTextsLongerThanThirty_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("hint");
    // The two sides of the limit: 30 characters still count as short, 31 get a hint.
    QTest::newRow("30 characters") << 30 << false;
    QTest::newRow("31 characters") << 31 << true;
}

void SubIssueEditorTest::hintsShowOnlyTextsLongerThanThirty() {
    QFETCH(int, length);
    QFETCH(bool, hint);
    Tsubissuefrm& editor = *editor_;
    QVERIFY(editor.prepareAdd());
    const QString text(length, QChar('x'));
    editor.ed_subject->setText(text);
    editor.ed_details->setText(text);
    editor.show();
    QCOMPARE(editor.ed_subject->toolTip(), hint ? text : QString());
    QCOMPARE(editor.ed_details->toolTip(), hint ? text : QString());
}

// ---- rules ------------------------------------------------------------------------

void SubIssueEditorTest::completedRule_data() {
    QTest::addColumn<QString>("closedKey");  // null: no key
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<bool>("completed");
    // Typing and choosing from the list reach the editor in different ways, so the default status
    // is tried through both.
    QTest::newRow("default CLOSED typed") << QString() << "Closed" << false << true;
    QTest::newRow("default CLOSED chosen") << QString() << "Closed" << true << true;
    // The comparison minds letter case: "closed" is not "Closed".
    QTest::newRow("other letter case") << QString() << "closed" << false << false;
    QTest::newRow("another status") << QString() << "Open" << true << false;
    QTest::newRow("CLOSED named in the settings") << "Done"
                                                  << "Done" << false << true;
    // A status named in the settings replaces the default; it does not add a second one that
    // counts as closed.
    QTest::newRow("default text when another is named") << "Done"
                                                        << "Closed" << true << false;
}

void SubIssueEditorTest::completedRule() {
    QFETCH(QString, closedKey);
    QFETCH(QString, status);
    QFETCH(bool, fromList);
    QFETCH(bool, completed);
    Tsubissuefrm& editor = *editor_;
    h_->writeFile("status.dat", "Open\r\nClosed\r\nDone\r\n");
    open(EditorMode::Add);
    // Set after the editor opened: the rule reads the key at each change.
    if (!closedKey.isNull()) {
        h_->settings->writeString("Settings", "Closed", closedKey);
    }
    editor.dt_reminder->setTicked(true);
    if (fromList) {
        const int index = editor.cb_status->findText(status);
        editor.cb_status->setCurrentIndex(index);
        emit editor.cb_status->activated(index);
    } else {
        typeInto(editor.cb_status, status);
    }
    QCOMPARE(editor.ck_completed->isChecked(), completed);
    QCOMPARE(editor.dt_reminder->isTicked(), !completed);

    typeInto(editor.ed_subject, "Rule");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    const auto record = h_->recordOf(h_->subdb, 5);
    QCOMPARE(record.at(st::COMPLETED), completed ? kTodayText : std::string());
    QCOMPARE(record.at(st::REMINDERON), completed ? std::string() : kTodayText);
}

void SubIssueEditorTest::preparingIsNoStatusChange() {
    Tsubissuefrm& editor = *editor_;
    // A closed sub-issue keeps its reminder tick when loaded...
    h_->subdb.SetRecNo(4);
    open(EditorMode::Edit);
    QVERIFY(editor.ck_completed->isChecked());
    QVERIFY(editor.dt_reminder->isTicked());
    editor.reject();
    // ...and an open one without completion date stays uncompleted even when
    // its status is the CLOSED status.
    h_->settings->writeString("Settings", "Closed", "Open");
    h_->subdb.SetRecNo(1);
    open(EditorMode::Edit);
    QCOMPARE(editor.cb_status->currentText(), QString("Open"));
    QVERIFY(!editor.ck_completed->isChecked());
    // Leaving the CLOSED status clears the box and leaves the reminder alone.
    h_->settings->writeString("Settings", "Closed", "Closed");
    h_->subdb.SetRecNo(4);
    open(EditorMode::Edit);
    typeInto(editor.cb_status, "Reopened");
    QVERIFY(!editor.ck_completed->isChecked());
    QVERIFY(editor.dt_reminder->isTicked());
}

// Today is written only when the sub-issue becomes completed in this edit: a
// completed one saved again keeps the day it was completed.
void SubIssueEditorTest::completionDateIsSetOnlyWhenTheIssueBecomesCompleted_data() {
    QTest::addColumn<int>("recno");
    QTest::addColumn<QString>("typed");  // null: the status is left alone
    QTest::addColumn<QString>("completed");
    QTest::newRow("completed, saved unchanged") << 4 << QString() << "05/01/2024";
    QTest::newRow("completed, CLOSED typed again") << 4 << "Closed"
                                                   << "05/01/2024";
    QTest::newRow("completed, reopened") << 4 << "Reopened"
                                         << "";
    QTest::newRow("open, closed now") << 1 << "Closed" << QString::fromStdString(kTodayText);
    QTest::newRow("open, saved unchanged") << 1 << QString() << "";
}

void SubIssueEditorTest::completionDateIsSetOnlyWhenTheIssueBecomesCompleted() {
    QFETCH(int, recno);
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    Tsubissuefrm& editor = *editor_;
    h_->subdb.SetRecNo(recno);
    open(EditorMode::Edit);
    if (!typed.isNull()) {
        typeInto(editor.cb_status, typed);
    }
    if (editor.cb_status->currentText().isEmpty()) {
        typeInto(editor.cb_status, "Open");
    }
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QCOMPARE(h_->recordOf(h_->subdb, recno).at(st::COMPLETED), completed.toStdString());
}

void SubIssueEditorTest::stampsFollowTheEditorsOwnMode() {
    Tsubissuefrm& editor = *editor_;
    // Add: created stamps only.
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Stamped");
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    auto added = h_->recordOf(h_->subdb, 5);
    QCOMPARE(added.at(st::CREATEDON), kTodayText);
    QCOMPARE(added.at(st::CREATEDBY), std::string("carol"));
    QCOMPARE(added.at(st::MODIFIEDON), std::string());
    QCOMPARE(added.at(st::MODIFIEDBY), std::string());
    // Edit, later and by someone else: modified stamps only.
    h_->services.setNow(QDateTime(QDate(2025, 3, 11), QTime(8, 0, 0)));
    h_->services.setLogOnName("bert");
    h_->subdb.SetRecNo(5);
    open(EditorMode::Edit);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    const auto edited = h_->recordOf(h_->subdb, 5);
    QCOMPARE(edited.at(st::CREATEDON), kTodayText);
    QCOMPARE(edited.at(st::CREATEDBY), std::string("carol"));
    QCOMPARE(edited.at(st::MODIFIEDON), std::string("11/03/2025"));
    QCOMPARE(edited.at(st::MODIFIEDBY), std::string("bert"));
    // Another add stamps as an add again: the mode is the last command's.
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Again");
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    const auto again = h_->recordOf(h_->subdb, 6);
    QCOMPARE(again.at(st::CREATEDBY), std::string("bert"));
    QCOMPARE(again.at(st::MODIFIEDBY), std::string());
}

// ---- OK ---------------------------------------------------------------------------

void SubIssueEditorTest::okInAddModeWritesExactlyTheseFields() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "New sub-issue");
    typeInto(editor.ed_details, "What to do");
    typeInto(editor.cb_priority, "High");
    typeInto(editor.cb_assigned, "Zed");
    editor.dt_due->setDate(QDate(2024, 4, 1));
    editor.dt_due->setTicked(true);
    editor.dt_started->setDate(QDate(2024, 4, 2));  // unticked: stays empty
    editor.dt_finished->setDate(QDate(2024, 4, 3));
    editor.dt_finished->setTicked(true);
    typeInto(editor.ed_attachment, "https://example.org/spec");
    typeInto(editor.cb_status, "Open");
    editor.dt_reminder->setDate(QDate(2024, 3, 20));
    editor.dt_reminder->setTicked(true);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);

    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(h_->subdb.RecordCount(), 5u);
    QCOMPARE(h_->subdb.State(), engine::TDataSetState::dsBrowse);
    const std::map<int, std::string> expected{
        {st::ISSUEID, "m1"},
        {st::SUBID, "s5140509"},  // record number Post gave, then 14:05:09
        {st::SUBJECT, "New sub-issue"},
        {st::DETAILS, "What to do"},
        {st::PRIORITY, "High"},
        {st::ASSIGNED, "Zed"},
        {st::DUE, "01/04/2024"},
        {st::STARTED, ""},
        {st::FINISHED, "03/04/2024"},
        {st::ATTACHMENT, "https://example.org/spec"},
        {st::STATUS, "Open"},
        {st::COMPLETED, ""},
        {st::CREATEDON, kTodayText},
        {st::CREATEDBY, "carol"},
        {st::MODIFIEDON, ""},
        {st::MODIFIEDBY, ""},
        {st::REMINDERON, "20/03/2024"},
    };
    QCOMPARE(h_->recordOf(h_->subdb, 5), expected);
    // The other records are as they were.
    QCOMPARE(h_->recordOf(h_->subdb, 1).at(st::SUBID), std::string("s11"));
}

void SubIssueEditorTest::okInEditModeRewritesTheRecordKeepingItsIdentifierAndCreation() {
    Tsubissuefrm& editor = *editor_;
    auto before = h_->recordOf(h_->subdb, 1);
    h_->subdb.SetRecNo(1);
    open(EditorMode::Edit);
    typeInto(editor.ed_subject, "Changed subject");
    editor.dt_started->setDate(QDate(2024, 3, 1));
    editor.dt_started->setTicked(true);
    editor.dt_due->setTicked(false);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);

    QVERIFY(!editor.isVisible());
    QCOMPARE(h_->subdb.RecordCount(), 4u);
    std::map<int, std::string> expected = before;
    expected[st::SUBJECT] = "Changed subject";
    expected[st::STARTED] = "01/03/2024";
    expected[st::DUE] = "";
    expected[st::MODIFIEDON] = kTodayText;
    expected[st::MODIFIEDBY] = "carol";
    QCOMPARE(h_->recordOf(h_->subdb, 1), expected);
    QCOMPARE(expected.at(st::ISSUEID), std::string("m1"));
    QCOMPARE(expected.at(st::SUBID), std::string("s11"));
    QCOMPARE(expected.at(st::CREATEDBY), std::string("alice"));
}

void SubIssueEditorTest::newIdentifiersAreUniqueInTheTable() {
    Tsubissuefrm& editor = *editor_;
    // Another tool gave record 1 the identifier the next sub-issue would get.
    h_->subdb.SetRecNo(1);
    h_->subdb.Edit();
    h_->subdb.SetEditText(st::SUBID, "s5140509");
    h_->subdb.Post();
    QStringList identifiers;
    // Two sub-issues saved in the same second.
    for (int i = 0; i < 2; ++i) {
        open(EditorMode::Add);
        typeInto(editor.ed_subject, "Same second");
        typeInto(editor.cb_status, "Open");
        QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
        identifiers << QString::fromStdString(h_->recordOf(h_->subdb, 5 + i).at(st::SUBID));
    }
    QCOMPARE(identifiers, (QStringList{"s51405091", "s6140509"}));

    // An edit of a record without identifier gives it one from its own number;
    // one that has an identifier keeps it.
    h_->subdb.SetRecNo(2);
    h_->subdb.Edit();
    h_->subdb.SetEditText(st::SUBID, "");
    h_->subdb.Post();
    open(EditorMode::Edit);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QCOMPARE(h_->recordOf(h_->subdb, 2).at(st::SUBID), std::string("s2140509"));
    h_->services.setNow(QDateTime(QDate(2025, 3, 10), QTime(9, 0, 0)));
    open(EditorMode::Edit);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QCOMPARE(h_->recordOf(h_->subdb, 2).at(st::SUBID), std::string("s2140509"));
}

void SubIssueEditorTest::incompleteInputDoesNothing_data() {
    QTest::addColumn<QString>("missing");
    QTest::newRow("no main issue id") << "id";
    QTest::newRow("no subject") << "subject";
    QTest::newRow("no status") << "status";
    QTest::newRow("sub-issue table closed") << "table";
}

void SubIssueEditorTest::incompleteInputDoesNothing() {
    QFETCH(QString, missing);
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Subject");
    typeInto(editor.cb_status, "Open");
    typeInto(editor.cb_priority, "Brand new");
    if (missing == "id") {
        editor.ed_mainissueid->clear();
    } else if (missing == "subject") {
        editor.ed_subject->clear();
    } else if (missing == "status") {
        typeInto(editor.cb_status, "");
    } else {
        h_->subdb.Close();
    }
    const QByteArray fileBefore = h_->readFile("Subdb.dbf");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QCOMPARE(h_->readFile("Subdb.dbf"), fileBefore);
    QVERIFY(!QFileInfo::exists(h_->folder + "priority.dat"));
    QVERIFY(h_->services.calls().isEmpty());
}

void SubIssueEditorTest::refusedWriteKeepsTheDialogOpenWithWhatWasTyped() {
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Disk is full");
    typeInto(editor.cb_priority, "Urgent");
    typeInto(editor.cb_status, "Open");
    const QByteArray fileBefore = h_->readFile("Subdb.dbf");
    {
        test::FileSizeLimit full(static_cast<rlim_t>(fileBefore.size()));
        QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    }
    QVERIFY(editor.isVisible());
    const auto errors = h_->services.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().arguments.at(1).startsWith("EDatabaseError: "),
             qPrintable(errors.first().arguments.at(1)));
    QCOMPARE(h_->subdb.State(), engine::TDataSetState::dsBrowse);
    // Header and records as they were; only the end-of-file mark, which the
    // table puts back when it closes, may have gone.
    const QByteArray fileAfter = h_->readFile("Subdb.dbf");
    QCOMPARE(fileAfter.size(), fileBefore.size());
    QCOMPARE(fileAfter.chopped(1), fileBefore.chopped(1));
    QCOMPARE(h_->subdb.RecordCount(), 4u);
    QCOMPARE(editor.ed_subject->text(), QString("Disk is full"));
    QCOMPARE(editor.cb_status->currentText(), QString("Open"));
    // Nothing learned from a record that was not written.
    QVERIFY(!QFileInfo::exists(h_->folder + "priority.dat"));

    // Once there is room, the same OK writes the record once.
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(h_->subdb.RecordCount(), 5u);
    QCOMPARE(h_->recordOf(h_->subdb, 5).at(st::SUBJECT), std::string("Disk is full"));
    QCOMPARE(h_->readFile("priority.dat"), QByteArray("Urgent\r\n"));
}

void SubIssueEditorTest::okLearnsANewPriorityIntoACrLfFile_data() {
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new priority appended")
        << QByteArray("High\r\nLow\r\n") << "Urgent" << QByteArray("High\r\nLow\r\nUrgent\r\n");
    // The list is searched without regard to case, so hIGH counts as known and the file stays byte
    // for byte the same.
    QTest::newRow("known in another case")
        << QByteArray("High\r\nLow\r\n") << "hIGH" << QByteArray("High\r\nLow\r\n");
    QTest::newRow("no file yet") << QByteArray() << "Urgent" << QByteArray("Urgent\r\n");
    // Learning rewrites the whole file: the plain LF ends become CR LF, and the blank line between
    // High and Low is kept.
    QTest::newRow("LF file with blank line")
        << QByteArray("High\n\nLow") << "Urgent" << QByteArray("High\r\n\r\nLow\r\nUrgent\r\n");
    // An empty priority is allowed but never becomes an entry.
    QTest::newRow("empty priority") << QByteArray("High\r\n") << "" << QByteArray("High\r\n");
}

void SubIssueEditorTest::okLearnsANewPriorityIntoACrLfFile() {
    QFETCH(QByteArray, before);
    QFETCH(QString, priority);
    QFETCH(QByteArray, after);
    Tsubissuefrm& editor = *editor_;
    if (!before.isNull()) {
        h_->writeFile("priority.dat", before);
    }
    open(EditorMode::Add);
    const QStringList itemsBefore = items(editor.cb_priority);
    typeInto(editor.ed_subject, "Learn");
    typeInto(editor.cb_priority, priority);
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(h_->readFile("priority.dat"), after);
    const bool learned = after != before;
    QCOMPARE(items(editor.cb_priority),
             learned ? itemsBefore + QStringList{priority} : itemsBefore);
    QCOMPARE(editor.m_priority->entries().size(), itemsBefore.size() + (learned ? 1 : 0));
    QCOMPARE(h_->recordOf(h_->subdb, 5).at(st::PRIORITY), priority.toStdString());
}

void SubIssueEditorTest::unwritablePriorityFileIsReportedAfterTheRecordIsPosted() {
    Tsubissuefrm& editor = *editor_;
    // A link into a folder that does not exist: it reads as no file, and no
    // file can be made where it leads.
    QVERIFY(QFile::link(h_->folder + "gone/priority.dat", h_->folder + "priority.dat"));
    open(EditorMode::Add);
    typeInto(editor.ed_subject, "Posted anyway");
    typeInto(editor.cb_priority, "Urgent");
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QCOMPARE(h_->subdb.RecordCount(), 5u);
    QCOMPARE(h_->recordOf(h_->subdb, 5).at(st::SUBJECT), std::string("Posted anyway"));
    const auto errors = h_->services.callsNamed("showError");
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().arguments.at(1),
             "Exception: Cannot create file " + h_->folder + "priority.dat");
    // The editor stays open with the posted record's texts, which can no
    // longer be changed; the next OK only goes on with the steps left.
    QVERIFY(editor.isVisible());
    QVERIFY(!editor.ed_subject->isEnabled());
    QCOMPARE(editor.cb_priority->currentText(), QString("Urgent"));
    QVERIFY(QFile::remove(h_->folder + "priority.dat"));
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(h_->subdb.RecordCount(), 5u);
    QCOMPARE(h_->readFile("priority.dat"), QByteArray("Urgent\r\n"));
    // The next showing starts with every input open again.
    open(EditorMode::Add);
    QVERIFY(editor.ed_subject->isEnabled());
}

void SubIssueEditorTest::aPriorityFileThatCannotBeReadIsToldAndNeverRewritten_data() {
    QTest::addColumn<int>("kind");
    int kind = 0;
    for (const auto& unreadable : test::kUnreadableSmallFiles) {
        QTest::newRow(unreadable.name) << kind++;
    }
}

void SubIssueEditorTest::aPriorityFileThatCannotBeReadIsToldAndNeverRewritten() {
    QFETCH(int, kind);
    const test::UnreadableSmallFile& unreadable = test::kUnreadableSmallFiles[kind];
    Tsubissuefrm& editor = *editor_;
    // A first show keeps the entries of a file that could be read.
    h_->writeFile("priority.dat", "High\r\n");
    open(EditorMode::Add);
    editor.reject();
    const QString path = h_->folder + "priority.dat";
    const std::string name = QFile::encodeName(path).toStdString();
    QVERIFY(QFile::remove(path));
    QVERIFY(unreadable.make(name));
    const std::string before = test::whatIsAt(name);

    open(EditorMode::Add);
    QCOMPARE(h_->services.callsNamed("showError").size(), 1);
    QCOMPARE(h_->services.callsNamed("showError").first().arguments.at(1),
             QString::fromStdString("Exception: " + name + unreadable.failure));
    typeInto(editor.ed_subject, "Posted anyway");
    typeInto(editor.cb_priority, "Urgent");
    typeInto(editor.cb_status, "Open");
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(h_->recordOf(h_->subdb, 5).at(st::PRIORITY), std::string("Urgent"));
    QCOMPARE(h_->services.callsNamed("showError").size(), 1);
    QCOMPARE(test::whatIsAt(name), before);
}

void SubIssueEditorTest::editOfASubIssueThatLeftTheViewIsRefused() {
    Tsubissuefrm& editor = *editor_;
    h_->subdb.SetRecNo(2);
    open(EditorMode::Edit);
    typeInto(editor.ed_subject, "Lost");
    const QByteArray fileBefore = h_->readFile("Subdb.dbf");
    // Meanwhile the sub-issue no longer passes the table's filter.
    h_->subdb.SetFilter("ISSUEID='m1'");
    h_->subdb.SetFiltered(true);
    QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QCOMPARE(h_->services.callsNamed("showError").size(), 1);
    QCOMPARE(h_->readFile("Subdb.dbf"), fileBefore);
    QCOMPARE(editor.ed_subject->text(), QString("Lost"));
}

// ---- attachment browse and Delete -------------------------------------------------

void SubIssueEditorTest::attachmentBrowseStoresThePathRelativeToTheProgramFolder_data() {
    // A null path stands for a dialog the user cancelled.
    QTest::addColumn<QString>("picked");  // relative to the program folder; null: cancelled
    QTest::addColumn<QString>("stored");
    QTest::newRow("attachments folder") << "attachments/plan.pdf"
                                        << "attachments/plan.pdf";
    QTest::newRow("program folder") << "notes.txt"
                                    << "notes.txt";
    // A file outside the folder is still stored as a relative path, climbing out with "..".
    QTest::newRow("outside the program folder") << "../elsewhere/x.txt"
                                                << "../elsewhere/x.txt";
    // Cancelling leaves the text that was in the box.
    QTest::newRow("cancelled") << QString() << "typed before";
}

void SubIssueEditorTest::attachmentBrowseStoresThePathRelativeToTheProgramFolder() {
    QFETCH(QString, picked);
    QFETCH(QString, stored);
    Tsubissuefrm& editor = *editor_;
    open(EditorMode::Add);
    typeInto(editor.ed_attachment, "typed before");
    h_->services.queueOpenFileName(picked.isNull() ? QString()
                                                   : QDir::cleanPath(h_->folder + picked));
    QTest::mouseClick(editor.SpeedButton11, Qt::LeftButton);
    const auto dialogs = h_->services.callsNamed("openFileName");
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().arguments,
             (QStringList{"Open", h_->folder + "attachments", "All files (*)"}));
    QCOMPARE(editor.ed_attachment->text(), stored);
}

void SubIssueEditorTest::deleteAsksAndRemovesOnlyOnYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void SubIssueEditorTest::deleteAsksAndRemovesOnlyOnYes() {
    QFETCH(bool, yes);
    h_->subdb.SetRecNo(2);
    h_->services.queueConfirmation(yes);
    commands_->remove();
    const auto asked = h_->services.callsNamed("confirm");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().arguments.at(1), QString("Are you sure?"));
    QCOMPARE(h_->subdb.IsRecordVisible(2), !yes);
    QCOMPARE(h_->subdb.RecordCount(), 4u);
    for (std::uint32_t other : {1u, 3u, 4u}) {
        QVERIFY(h_->subdb.IsRecordVisible(other));
    }
    QCOMPARE(shown_, 0);
}

QTEST_MAIN(SubIssueEditorTest)
#include "sub_issue_editor_qtest.moc"
