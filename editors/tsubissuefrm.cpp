#include "editors/tsubissuefrm.h"

#include "browser/distinct_field_texts.h"
#include "editors/date_picker.h"
#include "editors/read_only_check_box.h"
#include "engine/dbf_table.h"
#include "engine/errors.h"
#include "engine/field_codec.h"
#include "store/attachment.h"
#include "store/desktop_services.h"
#include "store/issue_schema.h"
#include "store/list_file.h"
#include "store/program_folder.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "store/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <exception>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

using quorvel::editors::DatePicker;
using quorvel::editors::EditorMode;
namespace st = quorvel::store::sub_table;
namespace keys = quorvel::store::keys;

namespace {

// Input limits: the widths of the fields the boxes are written to.
constexpr int kSubjectLimit = 80;
constexpr int kDetailsLimit = 200;
constexpr int kPriorityLimit = 20;
constexpr int kAssignedLimit = 50;
constexpr int kAttachmentLimit = 150;
constexpr int kStatusLimit = 20;
// A text longer than this gets its full text as the box's pop-up hint.
constexpr int kHintThreshold = 30;
constexpr int kDesignWidth = 520;

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* caption(const char* name, const char* text, bool required, QWidget* parent) {
    auto* label = named(new QLabel(QString::fromUtf8(text), parent), name);
    if (required) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
    }
    return label;
}

QLineEdit* textBox(const char* name, int limit, QWidget* parent) {
    auto* box = named(new QLineEdit(parent), name);
    if (limit > 0) {
        box->setMaxLength(limit);
    }
    return box;
}

// A box that takes typed text as well as a choice from its list; the list
// keeps the order it is given, and typing adds nothing to it.
QComboBox* comboBox(const char* name, int limit, QWidget* parent) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
    box->lineEdit()->setMaxLength(limit);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Replaces a box's drop-down list; the text in the box stays.
void replaceItems(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// The full text as pop-up hint, shown only for a text too long to read at a
// glance.
void setLongTextHint(QLineEdit* box) {
    const QString text = box->text();
    box->setToolTip(text.size() > kHintThreshold ? text : QString());
}

bool containsIgnoringCase(const QStringList& list, const QString& text) {
    return list.contains(text, Qt::CaseInsensitive);
}

QString failureTextOf(const std::exception& failure) {
    const char* className = "Exception";
    if (const auto* own = dynamic_cast<const quorvel::Exception*>(&failure)) {
        className = own->className();
    }
    return QString::fromUtf8(className) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
}

}  // namespace

Tsubissuefrm::Tsubissuefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("subissuefrm"));
    setWindowTitle(QStringLiteral("Sub Issue Record"));
    setModal(true);
    setSizeGripEnabled(true);
    buildControls();
    nameInputsAfterCaptions();
}

Tsubissuefrm::~Tsubissuefrm() = default;

void Tsubissuefrm::buildControls() {
    auto* layout = new QGridLayout(this);
    int row = 0;
    const auto addRow = [&](QLabel* label, QWidget* input) {
        label->setBuddy(input);
        layout->addWidget(label, row, 0);
        layout->addWidget(input, row, 1);
        ++row;
    };

    idlbl = caption("idlbl", "Main Issue ID", true, this);
    ed_mainissueid = textBox("ed_mainissueid", 0, this);
    ed_mainissueid->setEnabled(false);
    addRow(idlbl, ed_mainissueid);
    idlbl->installEventFilter(this);

    subjectlbl = caption("subjectlbl", "Subject", true, this);
    ed_subject = textBox("ed_subject", kSubjectLimit, this);
    addRow(subjectlbl, ed_subject);
    detailslbl = caption("detailslbl", "Details", false, this);
    ed_details = textBox("ed_details", kDetailsLimit, this);
    addRow(detailslbl, ed_details);
    prioritylbl = caption("prioritylbl", "Priority", false, this);
    cb_priority = comboBox("cb_priority", kPriorityLimit, this);
    addRow(prioritylbl, cb_priority);
    assignedlbl = caption("assignedlbl", "Assigned", false, this);
    cb_assigned = comboBox("cb_assigned", kAssignedLimit, this);
    addRow(assignedlbl, cb_assigned);

    const auto picker = [&](const char* name) {
        return named(new DatePicker(DatePicker::Tick::Shown, this), name);
    };
    duelbl = caption("duelbl", "Due", false, this);
    dt_due = picker("dt_due");
    addRow(duelbl, dt_due);
    startedlbl = caption("startedlbl", "Started", false, this);
    dt_started = picker("dt_started");
    addRow(startedlbl, dt_started);
    finishedlbl = caption("finishedlbl", "Finished", false, this);
    dt_finished = picker("dt_finished");
    addRow(finishedlbl, dt_finished);

    attachmentlbl = caption("attachmentlbl", "Attachment/Weblink", false, this);
    ed_attachment = textBox("ed_attachment", kAttachmentLimit, this);
    SpeedButton11 = named(new QToolButton(this), "SpeedButton11");
    SpeedButton11->setText(QStringLiteral("..."));
    auto* attachmentRow = new QHBoxLayout;
    attachmentRow->addWidget(ed_attachment, 1);
    attachmentRow->addWidget(SpeedButton11);
    attachmentlbl->setBuddy(ed_attachment);
    layout->addWidget(attachmentlbl, row, 0);
    layout->addLayout(attachmentRow, row, 1);
    ++row;

    statuslbl = caption("statuslbl", "Status", true, this);
    cb_status = comboBox("cb_status", kStatusLimit, this);
    addRow(statuslbl, cb_status);
    reminderlbl = caption("reminderlbl", "Reminder Date", false, this);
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

    // Top to bottom, the parts of a picker tick box first.
    QWidget* order[] = {ed_subject,
                        ed_details,
                        cb_priority,
                        cb_assigned,
                        dt_due->tickBox(),
                        dt_due->dateBox(),
                        dt_started->tickBox(),
                        dt_started->dateBox(),
                        dt_finished->tickBox(),
                        dt_finished->dateBox(),
                        ed_attachment,
                        SpeedButton11,
                        cb_status,
                        dt_reminder->tickBox(),
                        dt_reminder->dateBox(),
                        btn_ok,
                        btn_cancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }

    connect(btn_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { browseAttachment(); });
    // Only the user's changes: typing in the box or choosing from its list.
    connect(cb_status->lineEdit(), &QLineEdit::textEdited, this, [this] { statusChange(); });
    connect(cb_status, &QComboBox::activated, this, [this] { statusChange(); });

    resize(kDesignWidth, sizeHint().height());
}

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

bool Tsubissuefrm::tablesOpen() const {
    return context_.maindb != nullptr && context_.subdb != nullptr && context_.maindb->Active() &&
           context_.subdb->Active();
}

QDate Tsubissuefrm::today() const {
    return context_.services != nullptr ? context_.services->now().date() : QDate::currentDate();
}

QString Tsubissuefrm::listFilePath(const char* name) const {
    return quorvel::store::findIgnoringCase(context_.programFolder, latin(name));
}

namespace {

QString fieldText(const quorvel::engine::TDbfTable& table, int field,
                  const quorvel::store::TextCodec& codec) {
    return codec.decode(table.GetEditText(field));
}

// A date field of the current record; invalid when empty or not a date.
QDate fieldDate(const quorvel::engine::TDbfTable& table, int field) {
    const std::string_view bytes = table.FieldBytes(field);
    if (bytes.size() < 8) {
        return {};
    }
    const auto date =
        quorvel::engine::decodeDateField(reinterpret_cast<const unsigned char*>(bytes.data()));
    return date ? QDate(date->year, date->month, date->day) : QDate();
}

}  // namespace

bool Tsubissuefrm::prepareAdd() {
    mode_ = EditorMode::Add;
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
    mode_ = EditorMode::Edit;
    // Without a current sub-issue there is nothing to edit: OK would append a
    // record stamped as an edit.
    if (!tablesOpen() || context_.subdb->RecNo() <= 0) {
        return false;
    }
    const quorvel::engine::TDbfTable& subdb = *context_.subdb;
    const quorvel::store::TextCodec& codec = *context_.codec;
    ed_mainissueid->setText(fieldText(subdb, st::ISSUEID, codec));
    ed_subject->setText(fieldText(subdb, st::SUBJECT, codec));
    ed_details->setText(fieldText(subdb, st::DETAILS, codec));
    cb_priority->setEditText(fieldText(subdb, st::PRIORITY, codec));
    cb_assigned->setEditText(fieldText(subdb, st::ASSIGNED, codec));
    const QDate now = today();
    dt_due->showDateOrToday(fieldDate(subdb, st::DUE), now);
    dt_started->showDateOrToday(fieldDate(subdb, st::STARTED), now);
    dt_finished->showDateOrToday(fieldDate(subdb, st::FINISHED), now);
    ed_attachment->setText(fieldText(subdb, st::ATTACHMENT, codec));
    // Loading the status is no status change: "Completed" follows the record.
    cb_status->setEditText(fieldText(subdb, st::STATUS, codec));
    dt_reminder->showDateOrToday(fieldDate(subdb, st::REMINDERON), now);
    ck_completed->setChecked(!subdb.GetEditText(st::COMPLETED).empty());
    return true;
}

void Tsubissuefrm::loadLists() {
    if (context_.codec == nullptr) {
        return;
    }
    const quorvel::store::TextCodec& codec = *context_.codec;
    // A missing file leaves the lists as an earlier showing left them.
    if (const auto priorities =
            quorvel::store::readListFile(listFilePath(quorvel::store::kPriorityListFile), codec)) {
        m_priority = *priorities;
        replaceItems(cb_priority, m_priority);
    }
    if (const auto statuses =
            quorvel::store::readListFile(listFilePath(quorvel::store::kStatusListFile), codec)) {
        replaceItems(cb_status, *statuses);
    }
    if (!tablesOpen()) {
        return;
    }
    quorvel::engine::TDbfTable& subdb = *context_.subdb;
    // The walk moves the cursor (with the grid's display held back); the
    // record loaded for an edit is made current again afterwards.
    const std::int64_t current = subdb.RecNo();
    const QStringList assignees = quorvel::browser::distinctFieldTexts(subdb, st::ASSIGNED, codec);
    if (current > 0) {
        subdb.SetRecNo(current);
    }
    replaceItems(cb_assigned, assignees);
    setLongTextHint(ed_subject);
    setLongTextHint(ed_details);
}

void Tsubissuefrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    nameInputsAfterCaptions();
    try {
        loadLists();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
    ed_subject->setFocus();
}

void Tsubissuefrm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        nameInputsAfterCaptions();
    }
}

bool Tsubissuefrm::eventFilter(QObject* watched, QEvent* event) {
    // A click on the "Main Issue ID" caption closes the editor as Cancel does.
    if (watched == idlbl && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tsubissuefrm::statusChange() {
    if (context_.settings == nullptr) {
        return;
    }
    // Read afresh: the settings dialog may have named another CLOSED status.
    const QString closed = context_.settings->readString(
        latin(keys::kSettings), latin(keys::kClosed), latin(keys::kClosedDefault));
    if (cb_status->currentText() == closed) {
        ck_completed->setChecked(true);
        dt_reminder->setTicked(false);
    } else {
        ck_completed->setChecked(false);
    }
}

void Tsubissuefrm::browseAttachment() {
    if (context_.services == nullptr) {
        return;
    }
    const QString folder = listFilePath(quorvel::store::kAttachmentsFolder);
    const QString picked = context_.services->openFileName(this, QStringLiteral("Open"), folder,
                                                           QStringLiteral("All files (*)"));
    if (picked.isEmpty()) {
        return;
    }
    ed_attachment->setText(quorvel::store::attachmentValueFor(context_.programFolder, picked));
}

void Tsubissuefrm::reportFailure(const std::exception& failure) {
    if (context_.services != nullptr) {
        context_.services->showError(this, QStringLiteral("Error"), failureTextOf(failure));
    }
}

namespace {

class RecordWriter {
  public:
    RecordWriter(quorvel::engine::TDbfTable& table, const quorvel::store::TextCodec& codec)
        : table_(table), codec_(codec) {}

    void text(int field, const QString& value) {
        const QByteArray bytes = codec_.encode(value);
        table_.SetEditText(field,
                           std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    // An invalid date empties the field.
    void date(int field, const QDate& value) {
        if (!value.isValid()) {
            table_.SetEditText(field, std::string());
            return;
        }
        const quorvel::engine::DbfDate date{value.year(), value.month(), value.day()};
        table_.SetEditText(field, quorvel::engine::formatShortDate(date, table_.ShortDateFormat()));
    }
    void pickedDate(int field, const DatePicker* picker) {
        date(field, picker->isTicked() ? picker->date() : QDate());
    }

  private:
    quorvel::engine::TDbfTable& table_;
    const quorvel::store::TextCodec& codec_;
};

}  // namespace

void Tsubissuefrm::okClick() {
    if (ed_mainissueid->text().isEmpty() || ed_subject->text().isEmpty() ||
        cb_status->currentText().isEmpty() || context_.subdb == nullptr ||
        !context_.subdb->Active() || context_.services == nullptr || context_.codec == nullptr) {
        return;
    }
    quorvel::engine::TDbfTable& subdb = *context_.subdb;
    if (mode_ == EditorMode::Edit && subdb.RecNo() <= 0) {
        return;
    }
    const QDateTime clock = context_.services->now();
    try {
        writeRecord(clock);
    } catch (const std::exception& failure) {
        // Nothing of the record stays half done: the edit is dropped and the
        // editor stays open with what was typed, so OK can be tried again.
        try {
            subdb.Cancel();
        } catch (...) {
            // The first failure is the one worth telling.
        }
        reportFailure(failure);
        return;
    }
    try {
        subdb.Refresh();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
    if (!learnPriority()) {
        return;
    }
    accept();
}

void Tsubissuefrm::writeRecord(const QDateTime& clock) {
    quorvel::engine::TDbfTable& subdb = *context_.subdb;
    RecordWriter write(subdb, *context_.codec);
    const QDate now = clock.date();
    if (mode_ == EditorMode::Edit) {
        subdb.Edit();
    } else {
        subdb.Append();
    }
    write.text(st::ISSUEID, ed_mainissueid->text());
    if (subdb.GetEditText(st::SUBID).empty()) {
        const std::int64_t recno =
            mode_ == EditorMode::Add ? std::int64_t{subdb.RecordCount()} + 1 : subdb.RecNo();
        write.text(st::SUBID, QStringLiteral("s%1%2").arg(recno).arg(clock.toString("hhmmss")));
    }
    write.text(st::SUBJECT, ed_subject->text());
    write.text(st::DETAILS, ed_details->text());
    write.text(st::PRIORITY, cb_priority->currentText());
    write.text(st::ASSIGNED, cb_assigned->currentText());
    write.pickedDate(st::DUE, dt_due);
    write.pickedDate(st::STARTED, dt_started);
    write.pickedDate(st::FINISHED, dt_finished);
    write.text(st::ATTACHMENT, ed_attachment->text());
    write.text(st::STATUS, cb_status->currentText());
    write.date(st::COMPLETED, ck_completed->isChecked() ? now : QDate());
    const QString logOnName = context_.logOnName ? context_.logOnName() : QString();
    if (mode_ == EditorMode::Add) {
        write.date(st::CREATEDON, now);
        write.text(st::CREATEDBY, logOnName);
    } else {
        write.date(st::MODIFIEDON, now);
        write.text(st::MODIFIEDBY, logOnName);
    }
    write.pickedDate(st::REMINDERON, dt_reminder);
    subdb.Post();
}

bool Tsubissuefrm::learnPriority() {
    const QString priority = cb_priority->currentText();
    if (priority.isEmpty() || containsIgnoringCase(m_priority, priority)) {
        return true;
    }
    m_priority.append(priority);
    cb_priority->addItem(priority);
    const QString path = listFilePath(quorvel::store::kPriorityListFile);
    try {
        quorvel::store::writeListFile(path, m_priority, *context_.codec);
    } catch (const std::exception&) {
        reportFailure(quorvel::Exception("Cannot create file " + path.toStdString()));
        return false;
    }
    return true;
}
