#include "store/issue_stamps.h"

#include "engine/field_codec.h"
#include "engine/table/dbf_table.h"
#include "store/clock.h"
#include "store/latin.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "store/text_codec.h"

namespace quorvel::store {

namespace {

std::string bytesOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

SaveMoment readSaveMoment(const Clock& clock) {
    const QDateTime now = clock.now();
    const QTime time = now.time();
    return SaveMoment{now.date(), QTime(time.hour(), time.minute(), time.second())};
}

QString identificationFlag(const SettingsFile& settings) {
    return settings.readString(latin(keys::kSettings), latin(keys::kIDFlag),
                               latin(keys::kIDFlagDefault));
}

QString closedStatus(const SettingsFile& settings) {
    return settings.readString(latin(keys::kSettings), latin(keys::kClosed),
                               latin(keys::kClosedDefault));
}

StatusChangeEffect statusChangeEffect(const QString& status, const QString& closed) {
    const bool isClosed = QString::compare(status, closed, Qt::CaseSensitive) == 0;
    // Both effects follow the same comparison, so they are set or cleared together.
    return StatusChangeEffect{isClosed, isClosed};
}

std::optional<QDate> dateFieldValue(const engine::TDbfTable& table, int field) {
    const std::string_view bytes = table.FieldBytes(field);
    // A DBF date takes eight bytes, and the decoder receives only a pointer, so the length has to
    // be checked here.
    if (bytes.size() < 8) {
        return std::nullopt;
    }
    const auto date = engine::decodeDateField(reinterpret_cast<const unsigned char*>(bytes.data()));
    if (!date) {
        return std::nullopt;
    }
    const QDate value(date->year, date->month, date->day);
    // Rejects number combinations that are no calendar day, such as 30 February.
    return value.isValid() ? std::optional<QDate>(value) : std::nullopt;
}

std::string dateFieldText(const engine::TDbfTable& table, const std::optional<QDate>& date) {
    if (!date || !date->isValid()) {
        return std::string();
    }
    return engine::formatShortDate(engine::DbfDate{date->year(), date->month(), date->day()},
                                   table.ShortDateFormat());
}

// An unticked picker gives empty text even though it still holds a date.
std::string dateFieldText(const engine::TDbfTable& table, const PickedDate& picked) {
    return picked.ticked ? dateFieldText(table, std::optional<QDate>(picked.date)) : std::string();
}

void writeCompletionDate(engine::TDbfTable& table, int field, bool completed, const QDate& today) {
    if (!completed) {
        table.SetEditText(field, std::string());
    } else if (!dateFieldValue(table, field)) {
        table.SetEditText(field, dateFieldText(table, std::optional<QDate>(today)));
    }
}

void writeStamps(engine::TDbfTable& table, const StampFields& fields, EditorMode mode,
                 const QDate& today, const QString& logOnName, const TextCodec& codec) {
    // The mode picks one pair of fields for both writes, so a date is never stamped without its
    // name.
    const bool adding = mode == EditorMode::Add;
    table.SetEditText(adding ? fields.createdOn : fields.modifiedOn,
                      dateFieldText(table, std::optional<QDate>(today)));
    table.SetEditText(adding ? fields.createdBy : fields.modifiedBy,
                      bytesOf(codec.encode(logOnName)));
}

}  // namespace quorvel::store
