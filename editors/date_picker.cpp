/*
 * Pairs a date edit with an optional tick box and tells changes by hand from changes by the
 * program. Both kinds reach the same dateChanged handler; setDate raises a flag around its own
 * change, so the handler ticks the box and notes a change by hand only when the flag is down.
 */
#include "editors/date_picker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>

namespace quorvel::editors {

namespace {

// Where a date box starts and ends: the dates a dBASE date field can hold.
const QDate kFirstDate(1, 1, 1);
const QDate kLastDate(9999, 12, 31);

}  // namespace

QString DatePicker::displayFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString widened;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted literal text is copied as it stands.
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            // Without a closing quote the rest of the format counts as literal text.
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            widened += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        // A run of one letter is one unit of the format. A run of y of whatever length becomes
        // four, so "d.M.yy" gives "d.M.yyyy"; other runs are copied whole.
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c) {
            ++run;
        }
        widened += c == QLatin1Char('y') ? QStringLiteral("yyyy") : format.mid(i, run);
        i += run;
    }
    return widened;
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
