#include "editors/date_picker.h"

#include "browser/issue_table_settings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QPalette>

namespace quorvel::editors {

namespace {

// Where a date box starts and ends: the dates a dBASE date field can hold.
const QDate kFirstDate(1, 1, 1);
const QDate kLastDate(9999, 12, 31);

}  // namespace

QString DatePicker::displayFormat(const QLocale& locale) {
    // The pickers show a date as the grids and the detail lines do: in the
    // table engine's form of the user's short date, numbers only (a month name
    // becomes its number) and the year with four digits.
    const std::string pattern = browser::systemShortDateFormat(locale);
    QString format;
    for (const char c : pattern) {
        if (c == 'd' || c == 'M' || c == 'y') {
            format += QLatin1Char(c);
        } else if (QChar::isLetter(static_cast<unsigned char>(c))) {
            format += QStringLiteral("'") + QLatin1Char(c) + QLatin1Char('\'');
        } else if (c == '\'') {
            format += QStringLiteral("''");
        } else {
            format += QLatin1Char(c);
        }
    }
    return format;
}

DatePicker::DatePicker(Tick tick, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (tick == Tick::Shown) {
        tickBox_ = new QCheckBox(this);
        layout->addWidget(tickBox_);
    }
    dateBox_ = new QDateEdit(this);
    dateBox_->setCalendarPopup(true);
    dateBox_->setDateRange(kFirstDate, kLastDate);
    dateBox_->setDisplayFormat(displayFormat(QLocale::system()));
    layout->addWidget(dateBox_, 1);
    setFocusProxy(tickBox_ != nullptr ? static_cast<QWidget*>(tickBox_) : dateBox_);
    if (tickBox_ != nullptr) {
        connect(tickBox_, &QCheckBox::toggled, this, &DatePicker::showTickInDate);
        showTickInDate();
    }
    connect(dateBox_, &QDateEdit::dateChanged, this, [this] {
        if (settingByProgram_) {
            return;
        }
        changedByUser_ = true;
        if (tickBox_ != nullptr) {
            tickBox_->setChecked(true);
        }
    });
}

void DatePicker::showTickInDate() {
    // An unticked picker stands for no date: its date is shown in the greyed
    // text of a disabled box, so that it does not look filled in. The box
    // stays enabled, since picking a date ticks it.
    QPalette look = palette();
    if (!isTicked()) {
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
            look.setColor(QPalette::Active, role, look.color(QPalette::Disabled, role));
            look.setColor(QPalette::Inactive, role, look.color(QPalette::Disabled, role));
        }
    }
    dateBox_->setPalette(look);
}

bool DatePicker::isTicked() const {
    return tickBox_ == nullptr || tickBox_->isChecked();
}

QDate DatePicker::date() const {
    return dateBox_->date();
}

void DatePicker::setTicked(bool ticked) {
    if (tickBox_ != nullptr) {
        tickBox_->setChecked(ticked);
    }
}

void DatePicker::setDate(const QDate& date) {
    // The date edit signals its change from inside setDate, so the flag must be up before the
    // call. Otherwise loading a record would tick the box and count as a change by hand.
    settingByProgram_ = true;
    dateBox_->setDate(date);
    settingByProgram_ = false;
    changedByUser_ = false;
}

void DatePicker::showDateOrToday(const QDate& date, const QDate& today) {
    setDate(date.isValid() ? date : today);
    setTicked(date.isValid());
}

void DatePicker::setCaption(const QString& caption) {
    setAccessibleName(caption);
    dateBox_->setAccessibleName(caption);
    if (tickBox_ != nullptr) {
        tickBox_->setAccessibleName(caption);
    }
}

}  // namespace quorvel::editors
