#include "editors/tsubissuefrm.h"

#include "browser/enter_takes_completion.h"
#include "browser/tab_order.h"
#include "editors/click_label.h"
#include "editors/date_picker.h"
#include "editors/editor_fields.h"
#include "editors/issue_editor_steps.h"
#include "editors/read_only_check_box.h"
#include "editors/shared_edit.h"
#include "editors/visible_field_values.h"
#include "engine/table/dbf_table.h"
#include "store/issue_identifier.h"
#include "store/issue_schema.h"
#include "store/issue_stamps.h"
#include "store/list_file.h"
#include "store/program_folder.h"
#include "store/text_codec.h"
#include "translation/screen_bounded_layout.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_report.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>

#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

using quorvel::editors::DatePicker;
using quorvel::editors::EditorMode;
using quorvel::editors::fieldText;
using quorvel::widgets::caption;
using quorvel::widgets::named;
using quorvel::widgets::Need;
using quorvel::widgets::textBox;
namespace st = quorvel::store::sub_table;

namespace {

// A box takes no more characters than the field it is written to holds.
constexpr int limitOf(st::Field field) {
    return st::kFields[field].width;
}

constexpr int kDesignWidth = 520;

// A box that takes typed text as well as a choice from its list; the list
// keeps the order it is given, and typing adds nothing to it.
QComboBox* comboBox(const char* name, int limit, QWidget* parent) {
    QComboBox* box = quorvel::widgets::comboBox(name, limit, parent);
    box->setDuplicatesEnabled(true);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

}  // namespace

Tsubissuefrm::Tsubissuefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("subissuefrm"));
    setWindowTitle(QStringLiteral("Sub Issue Record"));
    setModal(true);
    setSizeGripEnabled(true);
    buildControls();
    // Reads the captions and boxes through their members, so it can only follow buildControls().
    nameInputsAfterCaptions();
}

Tsubissuefrm::~Tsubissuefrm() {
    // The status box outlives this object's own part of the destruction, and
    // emptying its list as it goes would run the status change on it.
    disconnect(cb_status, nullptr, this, nullptr);
}

void Tsubissuefrm::buildControls() {
    // Its minimum never larger than the screen, whatever fonts and captions a
    // language file gives.
    auto* layout = new quorvel::translation::ScreenBoundedLayout<QGridLayout>(this);
    int row = 0;
    const auto addRow = [&](QLabel* label, QWidget* input) {
        label->setBuddy(input);
        layout->addWidget(label, row, 0);
        layout->addWidget(input, row, 1);
        ++row;
    };

    idlbl = caption<quorvel::editors::ClickLabel>("idlbl", "Main Issue ID", this, nullptr,
                                                  Need::Required);
    ed_mainissueid = textBox("ed_mainissueid", 0, this);
    ed_mainissueid->setEnabled(false);
    addRow(idlbl, ed_mainissueid);

    subjectlbl = caption("subjectlbl", "Subject", this, nullptr, Need::Required);
    ed_subject = textBox("ed_subject", limitOf(st::SUBJECT), this);
    addRow(subjectlbl, ed_subject);
    detailslbl = caption("detailslbl", "Details", this);
    ed_details = textBox("ed_details", limitOf(st::DETAILS), this);
    addRow(detailslbl, ed_details);
    prioritylbl = caption("prioritylbl", "Priority", this);
    cb_priority = comboBox("cb_priority", limitOf(st::PRIORITY), this);
    addRow(prioritylbl, cb_priority);
    assignedlbl = caption("assignedlbl", "Assigned", this);
    cb_assigned = comboBox("cb_assigned", limitOf(st::ASSIGNED), this);
    addRow(assignedlbl, cb_assigned);

    const auto picker = [&](const char* name) {
        return named(new DatePicker(DatePicker::Tick::Shown, this), name);
    };
    duelbl = caption("duelbl", "Due", this);
    dt_due = picker("dt_due");
    addRow(duelbl, dt_due);
    startedlbl = caption("startedlbl", "Started", this);
    dt_started = picker("dt_started");
    addRow(startedlbl, dt_started);
    finishedlbl = caption("finishedlbl", "Finished", this);
    dt_finished = picker("dt_finished");
    addRow(finishedlbl, dt_finished);

    attachmentlbl = caption("attachmentlbl", "Attachment/Weblink", this);
    ed_attachment = textBox("ed_attachment", limitOf(st::ATTACHMENT), this);
    SpeedButton11 = named(new QToolButton(this), "SpeedButton11");
    SpeedButton11->setText(QStringLiteral("..."));
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(ed_attachment, 1);
    attachmentRow->addWidget(SpeedButton11);
    attachmentlbl->setBuddy(ed_attachment);
    layout->addWidget(attachmentlbl, row, 0);
    layout->addLayout(attachmentRow, row, 1);
    ++row;

    statuslbl = caption("statuslbl", "Status", this, nullptr, Need::Required);
    cb_status = comboBox("cb_status", limitOf(st::STATUS), this);
    addRow(statuslbl, cb_status);
    reminderlbl = caption("reminderlbl", "Reminder Date", this);
    dt_reminder = picker("dt_reminder");
    addRow(reminderlbl, dt_reminder);

    // Shows the completed rule's outcome; only a status change sets it.
    ck_completed = named(new quorvel::editors::ReadOnlyCheckBox(QStringLiteral("Completed"), this),
                         "ck_completed");
    layout->addWidget(ck_completed, row, 1);
    ++row;

    btn_ok = named(new QPushButton(QStringLiteral("OK"), this), "btn_ok");
    btn_cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btn_cancel");
    btn_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    layout->setRowStretch(row, 1);
    ++row;
    layout->addLayout(buttons, row, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    m_priority = std::make_unique<quorvel::editors::KeptList>(
        QString::fromLatin1(quorvel::store::kPriorityListFile), *cb_priority);

    // Tab from top to bottom and on to OK and Cancel; one Enter in a box
    // that completed the typed text takes the completion and presses OK.
    quorvel::browser::setTabOrderFromLayout(*this);
    for (QComboBox* box : findChildren<QComboBox*>()) {
        quorvel::browser::letEnterTakeCompletion(*box);
    }

    connect(btn_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A click on the "Main Issue ID" caption closes the editor as Cancel does.
    connect(idlbl, &quorvel::editors::ClickLabel::clicked, this, &QDialog::reject);
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { browseAttachment(); });
    // The status as it stands while the user types, chooses or lets the box
    // complete it; what Add, Edit and a showing put there is no change.
    connect(cb_status, &QComboBox::editTextChanged, this, [this] {
        if (!preparing_) {
            statusChange();
        }
    });

    resize(kDesignWidth, sizeHint().height());
}

// One list serves two purposes: its order is the tab order, and its members are what a save locks
// and the next preparation unlocks. A new input missing here would stay editable after the lock.
// Pickers are entered as their two inner widgets, tick before date, which makes 15 entries in all.
std::vector<QWidget*> Tsubissuefrm::recordInputs() const {
    std::vector<QWidget*> inputs{ed_subject, ed_details, cb_priority, cb_assigned};
    for (DatePicker* picker : {dt_due, dt_started, dt_finished}) {
        inputs.push_back(picker->tickBox());
        inputs.push_back(picker->dateBox());
    }
    for (QWidget* input :
         std::initializer_list<QWidget*>{ed_attachment, SpeedButton11, cb_status,
                                         dt_reminder->tickBox(), dt_reminder->dateBox()}) {
        inputs.push_back(input);
    }
    return inputs;
}

// Gives screen readers the visible caption as each input's name. It copies the text, so it runs
// again on showing and on a language change; otherwise a changed caption would leave the old name
// behind.
void Tsubissuefrm::nameInputsAfterCaptions() {
    const std::pair<QLabel*, QWidget*> named[] = {
        {idlbl, ed_mainissueid},    {subjectlbl, ed_subject},   {detailslbl, ed_details},
        {prioritylbl, cb_priority}, {assignedlbl, cb_assigned}, {attachmentlbl, ed_attachment},
        {statuslbl, cb_status}};
    for (const auto& [label, input] : named) {
        input->setAccessibleName(label->text());
    }
    const std::pair<QLabel*, DatePicker*> pickers[] = {{duelbl, dt_due},
                                                       {startedlbl, dt_started},
                                                       {finishedlbl, dt_finished},
                                                       {reminderlbl, dt_reminder}};
    for (const auto& [label, picker] : pickers) {
        picker->setCaption(label->text());
    }
    // The button shows only three dots, so it borrows the caption of the box it fills.
    SpeedButton11->setAccessibleName(attachmentlbl->text());
}

void Tsubissuefrm::setContext(const quorvel::editors::IssueEditorContext& context) {
    context_ = context;
}

QString Tsubissuefrm::subjectCaption() const {
    return subjectlbl->text();
}

QString Tsubissuefrm::detailsCaption() const {
    return detailslbl->text();
}

// Both tables are needed even for an edit, which reads only the sub-issue table. The pointers are
// tested first because the context may not have been set yet.
bool Tsubissuefrm::tablesOpen() const {
    return context_.maindb != nullptr && context_.subdb != nullptr && context_.maindb->Active() &&
           context_.subdb->Active();
}

// Used for what the pickers display. The dates written by a save come from the save's own moment
// instead.
QDate Tsubissuefrm::today() const {
    return context_.services != nullptr ? context_.services->now().date() : QDate::currentDate();
}

void Tsubissuefrm::setRecordInputsEnabled(bool enabled) {
    for (QWidget* input : recordInputs()) {
        input->setEnabled(enabled);
    }
}

// The dialog is reused, so each preparation starts by clearing what the last one left. A posted
// flag still set would make save() skip writing the new record, and inputs locked by a failed save
// would stay locked. Both preparations call this before their own checks, so the reset happens
// even when they return false.
void Tsubissuefrm::startPreparing(EditorMode mode) {
    mode_ = mode;
    recordPosted_ = false;
    loadedRecord_ = -1;
    setRecordInputsEnabled(true);
}

namespace {

// An empty date field, or one that holds no date, shows as today unticked.
void showDateField(DatePicker* picker, const quorvel::engine::TDbfTable& table, int field,
                   const QDate& today) {
    // A missing value becomes an invalid QDate, which is how the picker is told to fall back to
    // today.
    picker->showDateOrToday(quorvel::store::dateFieldValue(table, field).value_or(QDate()), today);
}

}  // namespace

bool Tsubissuefrm::prepareAdd() {
    const QScopedValueRollback<bool> preparing(preparing_, true);
    startPreparing(EditorMode::Add);
    if (!tablesOpen()) {
        return false;
    }
    const quorvel::engine::TDbfTable& maindb = *context_.maindb;
    namespace mt = quorvel::store::main_table;
    ed_mainissueid->setText(maindb.RecNo() > 0 ? fieldText(maindb, mt::ISSUEID, *context_.codec)
                                               : QString());
    ed_subject->clear();
    ed_details->clear();
    cb_priority->setEditText(QString());
    cb_assigned->setEditText(QString());
    const QDate now = today();
    for (DatePicker* picker : {dt_due, dt_started, dt_finished}) {
        picker->showDateOrToday(QDate(), now);
    }
    ed_attachment->clear();
    cb_status->setEditText(QString());
    dt_reminder->showDateOrToday(QDate(), now);
    ck_completed->setChecked(false);
    return true;
}

bool Tsubissuefrm::prepareEdit() {
    const QScopedValueRollback<bool> preparing(preparing_, true);
    startPreparing(EditorMode::Edit);
    // Without a current sub-issue there is nothing to edit: OK would append a
    // record stamped as an edit.
    if (!tablesOpen() || context_.subdb->RecNo() <= 0) {
        return false;
    }
    // A shared table's record stays locked while the editor is open.
    if (!quorvel::editors::beginSharedEdit(*context_.subdb, context_.services, context_.window)) {
        return false;
    }
    const quorvel::engine::TDbfTable& subdb = *context_.subdb;
    const quorvel::store::TextCodec& codec = *context_.codec;
    loadedRecord_ = subdb.RecNo();
    ed_mainissueid->setText(fieldText(subdb, st::ISSUEID, codec));
    ed_subject->setText(fieldText(subdb, st::SUBJECT, codec));
    ed_details->setText(fieldText(subdb, st::DETAILS, codec));
    cb_priority->setEditText(fieldText(subdb, st::PRIORITY, codec));
    cb_assigned->setEditText(fieldText(subdb, st::ASSIGNED, codec));
    const QDate now = today();
    showDateField(dt_due, subdb, st::DUE, now);
    showDateField(dt_started, subdb, st::STARTED, now);
    showDateField(dt_finished, subdb, st::FINISHED, now);
    ed_attachment->setText(fieldText(subdb, st::ATTACHMENT, codec));
    // Loading the status is no status change: "Completed" follows the record.
    cb_status->setEditText(fieldText(subdb, st::STATUS, codec));
    showDateField(dt_reminder, subdb, st::REMINDERON, now);
    ck_completed->setChecked(!subdb.GetEditText(st::COMPLETED).empty());
    return true;
}

void Tsubissuefrm::loadLists() {
    // Refilling the status list sets its text again: no status change.
    const QScopedValueRollback<bool> preparing(preparing_, true);
    if (context_.codec == nullptr) {
        return;
    }
    const quorvel::store::TextCodec& codec = *context_.codec;
    // A missing file leaves the lists as an earlier showing left them.
    m_priority->reload(context_.programFolder, codec);
    if (const auto statuses = quorvel::store::readListFile(
            quorvel::store::findIgnoringCase(context_.programFolder,
                                             QString::fromLatin1(quorvel::store::kStatusListFile)),
            codec)) {
        quorvel::editors::replaceItemsKeepingText(*cb_status, *statuses);
    }
    if (!tablesOpen()) {
        return;
    }
    // The assignees of the sub-issues on show, in one pass that leaves the
    // cursor, and so the record loaded for an edit, where it is.
    const std::vector<QStringList> values =
        quorvel::editors::visibleFieldValues(*context_.subdb, {st::ASSIGNED}, codec);
    quorvel::editors::replaceItemsKeepingText(*cb_assigned, values.front());
    quorvel::editors::showLongTextHint(*ed_subject);
    quorvel::editors::showLongTextHint(*ed_details);
}

void Tsubissuefrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    nameInputsAfterCaptions();
    quorvel::widgets::guarded([this](const std::exception& failure) { reportFailure(failure); },
                              [this] { loadLists(); });
    ed_subject->setFocus();
}

void Tsubissuefrm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        nameInputsAfterCaptions();
    }
}

// Hands over the tick box and the reminder picker themselves, so the step shared with other
// editors can change both to suit the new status.
void Tsubissuefrm::statusChange() {
    quorvel::editors::applyStatusChange(cb_status->currentText(), context_, *ck_completed,
                                        *dt_reminder);
}

void Tsubissuefrm::browseAttachment() {
    quorvel::editors::browseAttachment(this, context_, *ed_attachment);
}

void Tsubissuefrm::reportFailure(const std::exception& failure) {
    if (context_.services != nullptr) {
        quorvel::widgets::reportFailure(*context_.services, this, failure);
    }
}

// Supplies the shared save routine with this dialog's parts: the work itself, the flag telling
// whether the record is already posted, a way to lock the inputs and a way to report a failure.
void Tsubissuefrm::okClick() {
    quorvel::editors::runSave([this] { save(); }, recordPosted_,
                              [this] { setRecordInputsEnabled(false); },
                              [this](const std::exception& failure) { reportFailure(failure); });
}

void Tsubissuefrm::save() {
    if (ed_mainissueid->text().isEmpty() || ed_subject->text().isEmpty() ||
        cb_status->currentText().isEmpty() || context_.subdb == nullptr ||
        !context_.subdb->Active() || context_.services == nullptr || context_.codec == nullptr) {
        return;
    }
    quorvel::engine::TDbfTable& table = *context_.subdb;
    if (!recordPosted_) {
        const quorvel::editors::AppendHookScope identifierHook(table);
        quorvel::editors::postEditedRecord(
            table, mode_, loadedRecord_,
            "The sub-issue being edited is no longer in the table's view", context_,
            [this](const quorvel::store::SaveMoment& moment) {
                writeFields(moment.today, moment.time);
            },
            recordPosted_);
    }
    m_priority->learn(context_.programFolder, *context_.codec);
    accept();
}

void Tsubissuefrm::writeFields(const QDate& now, const QTime& time) {
    quorvel::engine::TDbfTable& table = *context_.subdb;
    const quorvel::store::TextCodec& codec = *context_.codec;
    const auto setText = [&](int field, const QString& text) {
        quorvel::editors::setFieldText(table, field, text, codec);
    };
    const auto setDate = [&](int field, const DatePicker* picker) {
        quorvel::editors::setDateField(table, field, *picker);
    };
    // The link to the main issue is written on every save, unchanged by an edit.
    setText(st::ISSUEID, ed_mainissueid->text());
    quorvel::editors::writeIdentifierWhenNumbered(table, [&table, time] {
        quorvel::store::writeIdentifierIfEmpty(table, st::SUBID, quorvel::store::kSubIssuePrefix,
                                               time, {{&table, st::SUBID}});
    });
    setText(st::SUBJECT, ed_subject->text());
    setText(st::DETAILS, ed_details->text());
    setText(st::PRIORITY, cb_priority->currentText());
    setText(st::ASSIGNED, cb_assigned->currentText());
    setDate(st::DUE, dt_due);
    setDate(st::STARTED, dt_started);
    setDate(st::FINISHED, dt_finished);
    setText(st::ATTACHMENT, ed_attachment->text());
    setText(st::STATUS, cb_status->currentText());
    quorvel::store::writeCompletionDate(table, st::COMPLETED, ck_completed->isChecked(), now);
    const QString logOnName = context_.logOnName ? context_.logOnName() : QString();
    quorvel::store::writeStamps(table,
                                {st::CREATEDON, st::CREATEDBY, st::MODIFIEDON, st::MODIFIEDBY},
                                mode_, now, logOnName, codec);
    setDate(st::REMINDERON, dt_reminder);
}
