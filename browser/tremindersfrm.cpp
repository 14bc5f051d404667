#include "browser/tremindersfrm.h"

#include "browser/text_size_memo.h"

#include "store/latin.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "widgets/desktop_services.h"
#include "widgets/form_builder.h"
#include "widgets/guarded.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

namespace keys = quorvel::store::keys;
namespace texts = quorvel::store::texts;
using quorvel::store::latin;
using quorvel::store::shownText;
using quorvel::widgets::named;

constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 320;
// Where a row keeps the position of its reminder in reminders().
constexpr int kReminderIndexRole = Qt::UserRole;

bool showAtStartup(const quorvel::store::SettingsFile& settings) {
    return settings.readBool(latin(keys::kSettings), latin(keys::kShowReminders),
                             keys::kShowRemindersDefault);
}

}  // namespace

Tremindersfrm::Tremindersfrm(quorvel::store::SettingsFile& settings,
                             quorvel::widgets::DesktopServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), services_(services) {
    setObjectName(QStringLiteral("remindersfrm"));
    resize(kDesignWidth, kDesignHeight);

    auto* layout = new QVBoxLayout(this);
    lbl_nothingdue = named(new QLabel(this), "lbl_nothingdue");
    // Its text comes from a language file: shown as written, never as markup.
    lbl_nothingdue->setTextFormat(Qt::PlainText);
    lbl_nothingdue->hide();
    layout->addWidget(lbl_nothingdue);

    lv_reminders = named(new QTreeWidget(this), "lv_reminders");
    lv_reminders->setColumnCount(ColumnCount);
    lv_reminders->setRootIsDecorated(false);
    lv_reminders->setItemsExpandable(false);
    lv_reminders->setUniformRowHeights(true);
    sizeMemo_ = new quorvel::browser::TextSizeMemo(lv_reminders);
    lv_reminders->setItemDelegate(sizeMemo_);
    lv_reminders->setAllColumnsShowFocus(true);
    lv_reminders->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_reminders->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_reminders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_reminders->header()->setSectionsMovable(false);
    lv_reminders->installEventFilter(this);
    layout->addWidget(lv_reminders, 1);

    auto* bottom = new QHBoxLayout;
    cb_showreminders = named(new QCheckBox(this), "cb_showreminders");
    btn_close = named(new QPushButton(this), "btn_close");
    bottom->addWidget(cb_showreminders);
    bottom->addStretch(1);
    bottom->addWidget(btn_close);
    layout->addLayout(bottom);
    // The program's buttons show a hand pointer, as the main window's do.
    cb_showreminders->setCursor(Qt::PointingHandCursor);
    btn_close->setCursor(Qt::PointingHandCursor);
    setTabOrder(lv_reminders, cb_showreminders);
    setTabOrder(cb_showreminders, btn_close);

    connect(lv_reminders, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { jumpToRow(lv_reminders->indexOfTopLevelItem(item)); });
    // Only the user's own changes are written: a click, or Space on the box.
    connect(cb_showreminders, &QCheckBox::clicked, this, [this] { keepShowAtStartup(); });
    connect(btn_close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    cb_showreminders->setChecked(showAtStartup(settings_));
    translate();
}

Tremindersfrm::~Tremindersfrm() = default;

void Tremindersfrm::translate() {
    setWindowTitle(shownText(texts::kRemindersCaption));
    lv_reminders->setAccessibleName(shownText(texts::kRemindersListName));
    lv_reminders->setHeaderLabels(
        {shownText(texts::kReminderIssue), shownText(texts::kReminderSubIssue),
         shownText(texts::kReminderProduct), shownText(texts::kReminderSubject),
         shownText(texts::kReminderDate), shownText(texts::kReminderStatus)});
    lbl_nothingdue->setText(shownText(texts::kRemindersNoneDue));
    cb_showreminders->setText(shownText(texts::kRemindersAtStartup));
    btn_close->setText(shownText(texts::kRemindersClose));
}

void Tremindersfrm::setCaption(const QString& caption) {
    translate();
    setWindowTitle(caption);
}

void Tremindersfrm::showReminders(std::vector<quorvel::browser::DueReminder> reminders,
                                  const quorvel::store::TextCodec& codec) {
    translate();
    cb_showreminders->setChecked(showAtStartup(settings_));
    reminders_ = std::move(reminders);
    lv_reminders->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(reminders_.size()));
    for (std::size_t i = 0; i < reminders_.size(); ++i) {
        const quorvel::browser::DueReminder& due = reminders_[i];
        auto* row = new QTreeWidgetItem;
        row->setText(IssueColumn, codec.decode(due.issueId));
        row->setText(SubIssueColumn, codec.decode(due.subId));
        row->setText(ProductColumn, codec.decode(due.product));
        row->setText(SubjectColumn, codec.decode(due.subject));
        row->setText(ReminderColumn, codec.decode(due.reminderText));
        row->setText(StatusColumn, codec.decode(due.status));
        row->setData(IssueColumn, kReminderIndexRole, static_cast<qulonglong>(i));
        rows.append(row);
    }
    lv_reminders->addTopLevelItems(rows);
    {
        // Every row's items hold texts only, so equal texts size alike.
        const quorvel::browser::TextSizeMemo::Sizing sizing(*sizeMemo_);
        for (int column = 0; column < ColumnCount; ++column) {
            lv_reminders->resizeColumnToContents(column);
        }
    }
    lbl_nothingdue->setVisible(reminders_.empty());
    if (!rows.isEmpty()) {
        lv_reminders->setCurrentItem(rows.first());
    }
}

void Tremindersfrm::bringForward() {
    show();
    raise();
    activateWindow();
    lv_reminders->setFocus(Qt::OtherFocusReason);
}

bool Tremindersfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lv_reminders && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            jumpToRow(lv_reminders->indexOfTopLevelItem(lv_reminders->currentItem()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tremindersfrm::jumpToRow(int row) {
    QTreeWidgetItem* item = lv_reminders->topLevelItem(row);
    if (item == nullptr || !jump_) {
        return;
    }
    const auto index = item->data(IssueColumn, kReminderIndexRole).toULongLong();
    if (index >= reminders_.size()) {
        return;
    }
    // A copy: the jump may refill this window.
    const quorvel::browser::DueReminder due = reminders_[index];
    quorvel::widgets::guarded(services_, this, [&] { jump_(due); });
}

void Tremindersfrm::keepShowAtStartup() {
    const bool wanted = cb_showreminders->isChecked();
    const bool written = quorvel::widgets::guarded(services_, this, [&] {
        settings_.writeBool(latin(keys::kSettings), latin(keys::kShowReminders), wanted);
    });
    if (!written) {
        // The box shows what the next start will do.
        cb_showreminders->setChecked(showAtStartup(settings_));
    }
}
