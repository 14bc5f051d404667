#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <string>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::store {

class Clock;
class SettingsFile;
class TextCodec;

// The fields an editor fills without the user typing them: the created and
// modified stamps, the completion date, and the dates of its pickers.

// An editor is prepared by Add or by Edit and stamps its records accordingly
// until the next one. Each editor keeps its own mode.
enum class EditorMode { Add, Edit };

// The clock as OK reads it, once, before the record is put into edit or insert
// state: today's date and the time to the second (milliseconds are dropped).
struct SaveMoment {
    QDate today;
    QTime time;
};
SaveMoment readSaveMoment(const Clock& clock);

// [Settings] IDFlag, read afresh for every new main-issue identifier; a key
// present with an empty value gives an empty flag.
QString identificationFlag(const SettingsFile& settings);
// [Settings] Closed, read afresh at every status change.
QString closedStatus(const SettingsFile& settings);

// What a change of the status text by the user does to "Completed" and to the
// reminder picker's tick. The status is compared with the CLOSED status
// exactly, letter case included.
struct StatusChangeEffect {
    bool completed = false;
    bool clearReminderTick = false;
};
StatusChangeEffect statusChangeEffect(const QString& status, const QString& closed);

// A date picker's state: the date it shows and its tick. A picker without a
// tick box is always ticked.
struct PickedDate {
    QDate date;
    bool ticked = true;
};

// A date field's value on the table's current record; none when empty or not
// a date.
std::optional<QDate> dateFieldValue(const engine::TDbfTable& table, int field);

// The text that writes `date` into a date field of `table` (in the table's
// short date format); no date gives empty text, which empties the field.
std::string dateFieldText(const engine::TDbfTable& table, const std::optional<QDate>& date);
// The picker's date when ticked, else empty.
std::string dateFieldText(const engine::TDbfTable& table, const PickedDate& picked);

// Writes the completion date into `field` of the record being edited: today
// when the issue becomes completed in this edit, nothing new when it was
// completed already and stays so (the day it was completed is a fact the user
// could not get back), and an empty field when it is not completed.
void writeCompletionDate(engine::TDbfTable& table, int field, bool completed, const QDate& today);

// The positions of a table's stamp fields.
struct StampFields {
    int createdOn;
    int createdBy;
    int modifiedOn;
    int modifiedBy;
};

// Add mode writes CREATEDON = today and CREATEDBY = the log-on name, edit mode
// MODIFIEDON and MODIFIEDBY; the other pair is left as it is. The table's
// current record must be in edit or insert state.
void writeStamps(engine::TDbfTable& table, const StampFields& fields, EditorMode mode,
                 const QDate& today, const QString& logOnName, const TextCodec& codec);

}  // namespace quorvel::store
