#include "editors/tmainissuefrm.h"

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
#include "store/list_file.h"
#include "store/program_folder.h"
#include "store/text_codec.h"
#include "translation/screen_bounded_layout.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_report.h"
#include "widgets/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <exception>

namespace mt = quorvel::store::main_table;
using quorvel::editors::ClickLabel;
using quorvel::editors::DatePicker;
using quorvel::editors::KeptList;
using quorvel::store::EditorMode;
using quorvel::widgets::caption;
using quorvel::widgets::named;
using quorvel::widgets::Need;

namespace {

// A box takes no more characters than its field holds; the component box has
// no limit of its own.
constexpr int limitOf(mt::Field field) {
    return mt::kFields[field].width;
}

constexpr int kInputWidth = 360;

// The editor's boxes are wide enough to read a long text at a glance.
QComboBox* wideComboBox(const char* name, int limit, QWidget* parent) {
    QComboBox* box = quorvel::widgets::comboBox(name, limit, parent);
    box->setMinimumWidth(kInputWidth);
    return box;
}

QLineEdit* wideTextBox(const char* name, int limit, QWidget* parent) {
    QLineEdit* box = quorvel::widgets::textBox(name, limit, parent);
    box->setMinimumWidth(kInputWidth);
    return box;
}

DatePicker* picker(const char* name, DatePicker::Tick tick, QWidget* parent) {
    return named(new DatePicker(tick, parent), name);
}

}  // namespace

Tmainissuefrm::Tmainissuefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mainissuefrm"));
    setWindowTitle(QStringLiteral("Main Issue Record"));
    setModal(true);
    // connectControls needs the widgets as signal senders, so they must be built first.
    buildControls();
    connectControls();
}

Tmainissuefrm::~Tmainissuefrm() {
    // The status box outlives this object's own part of the destruction, and
    // emptying its list as it goes would run the status change on it.
    disconnect(cb_status, nullptr, this, nullptr);
}

void Tmainissuefrm::buildControls() {
    idlbl = caption<ClickLabel>("idlbl", "ID", this);
    idfield = wideTextBox("idfield", 0, this);
    idfield->setReadOnly(true);
    productlbl = caption("productlbl", "Product", this, nullptr, Need::Required);
    cb_product = wideComboBox("cb_product", limitOf(mt::PRODUCT), this);
    versionlbl = caption("versionlbl", "Version", this);
    cb_version = wideComboBox("cb_version", limitOf(mt::VERSION), this);
    componentlbl = caption("componentlbl", "Component", this);
    cb_component = wideComboBox("cb_component", 0, this);
    subjectlbl = caption("subjectlbl", "Subject", this);
    ed_subject = wideTextBox("ed_subject", limitOf(mt::SUBJECT), this);
    detailslbl = caption("detailslbl", "Details", this);
    ed_details = wideTextBox("ed_details", limitOf(mt::DETAILS), this);
    categorylbl = caption("categorylbl", "Category", this);
    cb_category = wideComboBox("cb_category", limitOf(mt::CATEGORY), this);
    prioritylbl = caption("prioritylbl", "Priority", this);
    cb_priority = wideComboBox("cb_priority", limitOf(mt::PRIORITY), this);
    severitylbl = caption("severitylbl", "Severity", this);
    cb_severity = wideComboBox("cb_severity", limitOf(mt::SEVERITY), this);
    reportedonlbl = caption("reportedonlbl", "Reported on", this);
    dt_reportedon = picker("dt_reportedon", DatePicker::Tick::None, this);
    reportedbylbl = caption("reportedbylbl", "Reported by", this);
    cb_reportedby = wideComboBox("cb_reportedby", limitOf(mt::REPORTEDBY), this);
    assignedlbl = caption("assignedlbl", "Assigned", this);
    cb_assigned = wideComboBox("cb_assigned", limitOf(mt::ASSIGNED), this);
    duelbl = caption("duelbl", "Due", this);
    dt_due = picker("dt_due", DatePicker::Tick::Shown, this);
    startedlbl = caption("startedlbl", "Started", this);
    dt_started = picker("dt_started", DatePicker::Tick::Shown, this);
    finishedlbl = caption("finishedlbl", "Finished", this);
    dt_finished = picker("dt_finished", DatePicker::Tick::Shown, this);
    availablelbl = caption("availablelbl", "Available", this);
    cb_available = wideComboBox("cb_available", limitOf(mt::AVAILABLE), this);
    attachmentlbl = caption("attachmentlbl", "Attachment/Weblink", this);
    ed_attachment = wideTextBox("ed_attachment", limitOf(mt::ATTACHMENT), this);
    SpeedButton11 = named(new QToolButton(this), "SpeedButton11");
    SpeedButton11->setText(QStringLiteral("..."));
    // Named by its hint, which a language file translates.
    SpeedButton11->setToolTip(QStringLiteral("Browse"));
    SpeedButton11->setAccessibleName(SpeedButton11->toolTip());
    SpeedButton11->setFocusPolicy(Qt::StrongFocus);
    resultlbl = caption("resultlbl", "Result", this);
    cb_result = wideComboBox("cb_result", limitOf(mt::RESULT), this);
    statuslbl = caption("statuslbl", "Status", this, nullptr, Need::Required);
    cb_status = wideComboBox("cb_status", limitOf(mt::STATUS), this);
    reminderlbl = caption("reminderlbl", "Reminder Date", this);
    dt_reminder = picker("dt_reminder", DatePicker::Tick::Shown, this);
    // Set by the status alone: the user can neither tick nor clear it.
    ck_completed = named(new quorvel::editors::ReadOnlyCheckBox(QStringLiteral("Completed"), this),
                         "ck_completed");
    btn_ok = named(new QPushButton(QStringLiteral("OK"), this), "btn_ok");
    btn_ok->setDefault(true);
    btn_cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btn_cancel");

    m_priority = std::make_unique<KeptList>(QString::fromLatin1(quorvel::store::kPriorityListFile),
                                            *cb_priority);
    m_severity = std::make_unique<KeptList>(QString::fromLatin1(quorvel::store::kSeverityListFile),
                                            *cb_severity);
    m_result = std::make_unique<KeptList>(QString::fromLatin1(quorvel::store::kResultListFile),
                                          *cb_result);

    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(ed_attachment, 1);
    attachmentRow->addWidget(SpeedButton11);

    auto* grid = new QGridLayout;
    const std::pair<QLabel*, QWidget*> rows[] = {
        {idlbl, idfield},
        {productlbl, cb_product},
        {versionlbl, cb_version},
        {componentlbl, cb_component},
        {subjectlbl, ed_subject},
        {detailslbl, ed_details},
        {categorylbl, cb_category},
        {prioritylbl, cb_priority},
        {severitylbl, cb_severity},
        {reportedonlbl, dt_reportedon},
        {reportedbylbl, cb_reportedby},
        {assignedlbl, cb_assigned},
        {duelbl, dt_due},
        {startedlbl, dt_started},
        {finishedlbl, dt_finished},
        {availablelbl, cb_available},
        {attachmentlbl, nullptr},
        {resultlbl, cb_result},
        {statuslbl, cb_status},
        {reminderlbl, dt_reminder},
    };
    int row = 0;
    for (const auto& [label, input] : rows) {
        grid->addWidget(label, row, 0);
        if (input != nullptr) {
            grid->addWidget(input, row, 1);
        } else {
            grid->addLayout(attachmentRow, row, 1);
        }
        ++row;
    }
    grid->addWidget(ck_completed, row, 1);
    grid->setVerticalSpacing(4);

    for (const auto& [label, input] : rows) {
        if (auto* picker = qobject_cast<DatePicker*>(input)) {
            label->setBuddy(picker->dateBox());
            picker->setCaption(label->text());
        } else if (input != nullptr) {
            label->setBuddy(input);
        }
    }
    attachmentlbl->setBuddy(ed_attachment);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);

    // Fixed at the size of its contents, but never larger than the screen,
    // whatever fonts and captions a language file gives.
    auto* layout = new quorvel::translation::ScreenBoundedLayout<QVBoxLayout>(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab from top to bottom and on to OK and Cancel, whatever the order of
    // creation.
    quorvel::browser::setTabOrderFromLayout(*this);
    // One Enter in a box that completed the typed text takes the completion
    // and presses OK.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        quorvel::browser::letEnterTakeCompletion(*box);
    }
}

// Lists the inputs in the order they are tabbed through, and is also what setRecordInputsEnabled
// switches on and off. The ID box, the Completed box, OK and Cancel are left out, so the two
// buttons still work while the inputs are locked.
std::vector<QWidget*> Tmainissuefrm::recordInputs() const {
    std::vector<QWidget*> inputs{cb_product, cb_version,  cb_component, ed_subject,
                                 ed_details, cb_category, cb_priority,  cb_severity};
    inputs.push_back(dt_reportedon->dateBox());
    inputs.push_back(cb_reportedby);
    inputs.push_back(cb_assigned);
    // These pickers were built with a tick box, so tickBox() is not null. dt_reportedon has none
    // and adds only its date box above; a null entry would be dereferenced when the inputs are
    // switched.
    for (DatePicker* picker : {dt_due, dt_started, dt_finished}) {
        inputs.push_back(picker->tickBox());
        inputs.push_back(picker->dateBox());
    }
    for (QWidget* input : std::initializer_list<QWidget*>{cb_available, ed_attachment,
                                                          SpeedButton11, cb_result, cb_status}) {
        inputs.push_back(input);
    }
    inputs.push_back(dt_reminder->tickBox());
    inputs.push_back(dt_reminder->dateBox());
    return inputs;
}

void Tmainissuefrm::connectControls() {
    connect(btn_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(idlbl, &ClickLabel::clicked, this, &QDialog::reject);
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { browseAttachment(); });
    // Typing, choosing and the box's own completion of typed text are status
    // changes; setting the text while the editor is prepared is none.
    connect(cb_status, &QComboBox::editTextChanged, this, [this] {
        if (!preparing_) {
            statusChange();
        }
    });
}

void Tmainissuefrm::setContext(const quorvel::editors::IssueEditorContext& context) {
    // The struct is copied, but the objects its pointers name are not. They must outlive their use
    // here, and a later change to the caller's struct needs another call.
    context_ = context;
}

QString Tmainissuefrm::subjectCaption() const {
    return subjectlbl->text();
}

QString Tmainissuefrm::detailsCaption() const {
    return detailslbl->text();
}

bool Tmainissuefrm::mainTableOpen() const {
    // Without the main window's objects there is no table to work on.
    return context_.maindb != nullptr && context_.maindb->Active() && context_.codec != nullptr &&
           context_.services != nullptr && context_.settings != nullptr;
}

QString Tmainissuefrm::fieldText(int field) const {
    return quorvel::editors::fieldText(*context_.maindb, field, *context_.codec);
}

void Tmainissuefrm::setText(int field, const QString& text) {
    quorvel::editors::setFieldText(*context_.maindb, field, text, *context_.codec);
}

// ---- preparing -----------------------------------------------------------------------

void Tmainissuefrm::startPreparing() {
    // Undoes what a failed OK may have left. If an earlier use had posted its record and was then
    // cancelled, a flag still set would make the next OK skip the write, and the inputs would
    // still be locked.
    recordPosted_ = false;
    setRecordInputsEnabled(true);
    // The value -1 stands for no loaded record; postEditedRecord refuses numbers below 1 in edit
    // mode.
    loadedRecord_ = -1;
    reportedOnHeld_ = true;
}

void Tmainissuefrm::setRecordInputsEnabled(bool enabled) {
    for (QWidget* input : recordInputs()) {
        input->setEnabled(enabled);
    }
}

bool Tmainissuefrm::prepareAdd() {
    mode_ = EditorMode::Add;
    startPreparing();
    const QScopedValueRollback<bool> preparing(preparing_, true);
    if (!mainTableOpen()) {
        return false;
    }
    const QDate today = quorvel::store::readSaveMoment(*context_.services).today;
    idfield->clear();
    cb_product->setEditText(context_.selectedProduct ? context_.selectedProduct() : QString());
    for (QComboBox* box : {cb_version, cb_component, cb_category, cb_priority, cb_severity,
                           cb_reportedby, cb_assigned, cb_available, cb_result, cb_status}) {
        box->setEditText(QString());
    }
    ed_subject->clear();
    ed_details->clear();
    ed_attachment->clear();
    dt_reportedon->setDate(today);
    for (DatePicker* picker : {dt_due, dt_started, dt_finished, dt_reminder}) {
        picker->setDate(today);
        picker->setTicked(false);
    }
    ck_completed->setChecked(false);
    return true;
}

bool Tmainissuefrm::prepareEdit() {
    mode_ = EditorMode::Edit;
    startPreparing();
    const QScopedValueRollback<bool> preparing(preparing_, true);
    if (!mainTableOpen() || context_.maindb->RecNo() < 1) {
        return false;
    }
    quorvel::engine::TDbfTable& table = *context_.maindb;
    if (!quorvel::editors::beginSharedEdit(table, context_.services, context_.window)) {
        return false;
    }
    const QDate today = quorvel::store::readSaveMoment(*context_.services).today;
    loadedRecord_ = table.RecNo();
    idfield->setText(fieldText(mt::ISSUEID));
    const std::pair<QComboBox*, int> boxes[] = {
        {cb_product, mt::PRODUCT},       {cb_version, mt::VERSION},   {cb_component, mt::COMPONENT},
        {cb_category, mt::CATEGORY},     {cb_priority, mt::PRIORITY}, {cb_severity, mt::SEVERITY},
        {cb_reportedby, mt::REPORTEDBY}, {cb_assigned, mt::ASSIGNED}, {cb_available, mt::AVAILABLE},
        {cb_result, mt::RESULT},         {cb_status, mt::STATUS},
    };
    for (const auto& [box, field] : boxes) {
        box->setEditText(fieldText(field));
    }
    ed_subject->setText(fieldText(mt::SUBJECT));
    ed_details->setText(fieldText(mt::DETAILS));
    ed_attachment->setText(fieldText(mt::ATTACHMENT));
    // A picker has no empty state: a record without a readable REPORTEDON
    // shows today and keeps its field unless the user picks a date.
    const std::optional<QDate> reportedOn = quorvel::store::dateFieldValue(table, mt::REPORTEDON);
    reportedOnHeld_ = reportedOn.has_value();
    dt_reportedon->setDate(reportedOn.value_or(today));
    const std::pair<DatePicker*, int> pickers[] = {{dt_due, mt::DUE},
                                                   {dt_started, mt::STARTED},
                                                   {dt_finished, mt::FINISHED},
                                                   {dt_reminder, mt::REMINDERON}};
    for (const auto& [picker, field] : pickers) {
        picker->showDateOrToday(quorvel::store::dateFieldValue(table, field).value_or(QDate()),
                                today);
    }
    ck_completed->setChecked(!table.GetEditText(mt::COMPLETED).empty());
    return true;
}

void Tmainissuefrm::showStep() {
    const QScopedValueRollback<bool> preparing(preparing_, true);
    const quorvel::store::TextCodec& codec = *context_.codec;
    for (KeptList* list : {m_priority.get(), m_severity.get(), m_result.get()}) {
        list->reload(context_.programFolder, codec);
    }
    const std::optional<QStringList> statuses = quorvel::store::readListFile(
        quorvel::store::findIgnoringCase(context_.programFolder,
                                         QString::fromLatin1(quorvel::store::kStatusListFile)),
        codec);
    if (statuses) {
        quorvel::editors::replaceItemsKeepingText(*cb_status, *statuses);
    }
    if (!mainTableOpen()) {
        return;
    }
    // One pass over the visible records feeds every value list; the cursor
    // stays on the loaded record and the grid is not redrawn.
    const std::pair<QComboBox*, int> fed[] = {
        {cb_product, mt::PRODUCT},       {cb_version, mt::VERSION},
        {cb_component, mt::COMPONENT},   {cb_category, mt::CATEGORY},
        {cb_reportedby, mt::REPORTEDBY}, {cb_assigned, mt::ASSIGNED},
        {cb_available, mt::AVAILABLE},
    };
    std::vector<int> fields;
    for (const auto& entry : fed) {
        fields.push_back(entry.second);
    }
    const std::vector<QStringList> values =
        quorvel::editors::visibleFieldValues(*context_.maindb, fields, codec);
    for (std::size_t i = 0; i < values.size(); ++i) {
        quorvel::editors::replaceItemsKeepingText(*fed[i].first, values[i]);
    }
    quorvel::editors::showLongTextHint(*ed_subject);
    quorvel::editors::showLongTextHint(*ed_details);
}

// ---- handlers ----------------------------------------------------------------------

void Tmainissuefrm::statusChange() {
    quorvel::editors::applyStatusChange(cb_status->currentText(), context_, *ck_completed,
                                        *dt_reminder);
}

void Tmainissuefrm::browseAttachment() {
    quorvel::editors::browseAttachment(this, context_, *ed_attachment);
}

void Tmainissuefrm::okClick() {
    quorvel::editors::runSave(
        [this] { save(); }, recordPosted_, [this] { setRecordInputsEnabled(false); },
        [this](const std::exception& failure) {
            quorvel::widgets::reportFailure(*context_.services, this, failure);
        });
}

void Tmainissuefrm::save() {
    if (cb_product->currentText().isEmpty() || cb_status->currentText().isEmpty() ||
        !mainTableOpen()) {
        return;
    }
    quorvel::engine::TDbfTable& table = *context_.maindb;
    if (!recordPosted_) {
        const quorvel::editors::AppendHookScope identifierHook(table);
        quorvel::editors::postEditedRecord(
            table, mode_, loadedRecord_, "The issue being edited is no longer in the table's view",
            context_, [this](const quorvel::store::SaveMoment& moment) { writeFields(moment); },
            recordPosted_);
        idfield->setText(fieldText(mt::ISSUEID));
    }
    const quorvel::store::TextCodec& codec = *context_.codec;
    for (KeptList* list : {m_priority.get(), m_severity.get(), m_result.get()}) {
        list->learn(context_.programFolder, codec);
    }
    emit productSaved(cb_product->currentText());
    accept();
}

void Tmainissuefrm::writeFields(const quorvel::store::SaveMoment& moment) {
    quorvel::engine::TDbfTable& table = *context_.maindb;
    // Deleted main issues keep their records, and with them their identifiers:
    // a new issue never takes over the sub-issues of a deleted one.
    const std::vector<quorvel::store::IdentifierField> held{{&table, mt::ISSUEID}};
    const QByteArray flag =
        context_.codec->encode(quorvel::store::identificationFlag(*context_.settings));
    quorvel::editors::writeIdentifierWhenNumbered(table, [&table, flag, held, time = moment.time] {
        quorvel::store::writeIdentifierIfEmpty(table, mt::ISSUEID, flag, time, held);
    });
    setText(mt::PRODUCT, cb_product->currentText());
    setText(mt::VERSION, cb_version->currentText());
    setText(mt::COMPONENT, cb_component->currentText());
    setText(mt::SUBJECT, ed_subject->text());
    setText(mt::DETAILS, ed_details->text());
    setText(mt::CATEGORY, cb_category->currentText());
    setText(mt::PRIORITY, cb_priority->currentText());
    setText(mt::SEVERITY, cb_severity->currentText());
    if (mode_ == EditorMode::Add || reportedOnHeld_ || dt_reportedon->dateChangedByUser()) {
        quorvel::editors::setDateField(table, mt::REPORTEDON, *dt_reportedon);
    }
    setText(mt::REPORTEDBY, cb_reportedby->currentText());
    setText(mt::ASSIGNED, cb_assigned->currentText());
    const std::pair<DatePicker*, int> plannedDates[] = {
        {dt_due, mt::DUE}, {dt_started, mt::STARTED}, {dt_finished, mt::FINISHED}};
    for (const auto& [picker, field] : plannedDates) {
        quorvel::editors::setDateField(table, field, *picker);
    }
    setText(mt::AVAILABLE, cb_available->currentText());
    setText(mt::ATTACHMENT, ed_attachment->text());
    setText(mt::RESULT, cb_result->currentText());
    setText(mt::STATUS, cb_status->currentText());
    quorvel::store::writeCompletionDate(table, mt::COMPLETED, ck_completed->isChecked(),
                                        moment.today);
    quorvel::store::writeStamps(
        table, {mt::CREATEDON, mt::CREATEDBY, mt::MODIFIEDON, mt::MODIFIEDBY}, mode_, moment.today,
        context_.logOnName ? context_.logOnName() : QString(), *context_.codec);
    quorvel::editors::setDateField(table, mt::REMINDERON, *dt_reminder);
}
