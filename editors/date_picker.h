#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace quorvel::editors {

// An editor's date picker: a date box in the user's short date form (the year
// always with four digits) with a drop-down calendar, and, for dates that may be
// left empty, a tick box beside it. An unticked picker stands for an empty date
// and shows its date greyed.
// Changing the date by hand ticks the box, so a date the user picks is never
// dropped for a forgotten tick.
class DatePicker : public QWidget {
    Q_OBJECT
  public:
    enum class Tick { None, Shown };

    explicit DatePicker(Tick tick, QWidget* parent = nullptr);

    bool hasTick() const { return tickBox_ != nullptr; }
    // Always true for a picker without a tick box.
    bool isTicked() const;
    QDate date() const;

    // Set by the program: no "changed by hand" in these.
    void setTicked(bool ticked);
    void setDate(const QDate& date);
    // Whether the user changed the date by hand since the program last set it.
    bool dateChangedByUser() const { return changedByUser_; }
    // The picker shows `date` with the tick set, or today with the tick cleared
    // when there is no date.
    void showDateOrToday(const QDate& date, const QDate& today);

    // Screen readers name both parts after the picker's caption.
    void setCaption(const QString& caption);

    QCheckBox* tickBox() const { return tickBox_; }
    QDateEdit* dateBox() const { return dateBox_; }

    // The user's short date form for a date box, the same as the grids show:
    // the locale's, in numbers, with the year widened to four digits.
    static QString displayFormat(const QLocale& locale);

  private:
    void showTickInDate();

    QCheckBox* tickBox_ = nullptr;
    QDateEdit* dateBox_ = nullptr;
    bool settingByProgram_ = false;
    bool changedByUser_ = false;
};

}  // namespace quorvel::editors
