#pragma once

// How the reminders read the few fields they need straight from a record's
// bytes, as the engine's record scan hands them over: the places of the
// fields, looked up once before a pass, the test of a record whose reminder
// has come, and a cheap hash of an ISSUEID field's raw bytes that tells
// nearly every record that cannot hold a given identifier.

#include "browser/due_reminders.h"
#include "engine/field_codec.h"
#include "engine/table/dbf_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::browser::reminder_fields {

// A character field's place in the record.
struct CharField {
    int offset = 0;
    int width = 0;  // 0: not a character field, so never any text
    bool trim = false;

    // Its text, trimmed as the table trims, in place.
    std::string_view text(const unsigned char* record) const {
        if (width == 0) {
            return {};
        }
        const auto value = engine::decodeCharField(record + offset, width, trim);
        return value ? *value : std::string_view();
    }
};

inline CharField charField(const engine::TDbfTable& table, int field) {
    const engine::TDbfFieldDef& def = table.Fields(field);
    if (def.field_type != 'C') {
        return {};
    }
    return {def.Offset, def.len, table.TrimCType()};
}

// A date field's place in the record; a field that is not a date never has
// one, so that its bytes are never read as one.
struct DateField {
    int offset = -1;

    // Whether the field holds anything but blanks. Most records hold none,
    // told by one comparison before anything is decoded.
    bool set(const unsigned char* record) const {
        if (offset < 0) {
            return false;
        }
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, record + offset, sizeof bytes);
        return bytes != kEmptyDate;
    }

    std::optional<engine::DbfDate> date(const unsigned char* record) const {
        return set(record) ? engine::decodeDateField(record + offset) : std::nullopt;
    }

  private:
    static constexpr std::uint64_t kEmptyDate = 0x2020202020202020ull;
};

inline DateField dateField(const engine::TDbfTable& table, int field) {
    const engine::TDbfFieldDef& def = table.Fields(field);
    if (def.field_type != 'D' || def.len < 8) {
        return {};
    }
    return {def.Offset};
}

// The reminder of a record that is due on `today`: set, on or before today,
// and the issue not completed.
struct DueTest {
    DateField reminder;
    DateField completed;
    std::int64_t today = 0;

    // Whether the record may be due: most records have no reminder, and are
    // told by this alone, before any date is made.
    bool mayBeDue(const unsigned char* record) const { return reminder.set(record); }

    std::optional<engine::DbfDate> operator()(const unsigned char* record) const {
        if (!reminder.set(record)) {
            return std::nullopt;
        }
        const std::optional<engine::DbfDate> date =
            engine::decodeDateField(record + reminder.offset);
        if (!date || engine::dayNumber(*date) > today || completed.date(record)) {
            return std::nullopt;
        }
        return date;
    }
};

// The fields of a due record that its row shows, taken from its bytes.
inline DueReminder reminderOf(const engine::TDbfTable& table, std::uint32_t recno,
                              const unsigned char* record, const engine::DbfDate& date,
                              int reminderField, int subjectField, int statusField) {
    DueReminder due;
    due.record = recno;
    due.reminder = date;
    due.reminderText = table.FieldTextOf(record, reminderField);
    due.subject = table.FieldTextOf(record, subjectField);
    due.status = table.FieldTextOf(record, statusField);
    return due;
}

// A hash of a character field's raw bytes, from the first and the last eight
// of them, which together are all its bytes up to a width of 16; and whether
// the field may hold a NUL (a wider field is searched for one in full). A
// record whose text is an identifier either holds exactly its bytes padded
// with blanks to the width, and so has the same hash, or has a NUL in its
// field (the text ends there).
struct RawHash {
    std::uint64_t hash;
    bool mayHoldNul;
};

inline RawHash rawHash(const unsigned char* bytes, std::size_t width) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    std::uint64_t head = kBlanks;
    std::uint64_t tail = kBlanks;
    if (width >= sizeof head) {
        // The usual case, in two loads of a known size.
        std::memcpy(&head, bytes, sizeof head);
        std::memcpy(&tail, bytes + width - sizeof tail, sizeof tail);
    } else {
        std::memcpy(&head, bytes, width);
        std::memcpy(&tail, bytes, width);
    }
    const auto hasZeroByte = [](std::uint64_t word) {
        return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
    };
    const bool nul = width > 2 * sizeof head ? std::memchr(bytes, 0, width) != nullptr
                                             : hasZeroByte(head) || hasZeroByte(tail);
    const std::uint64_t mixed =
        (head * 0x9E3779B97F4A7C15ull) ^ ((tail + width) * 0xC2B2AE3D27D4EB4Full);
    return {mixed, nul};
}

// The raw hash a record holding exactly `id` in the field has; none for an
// identifier longer than the field, which no record holds.
inline std::optional<std::uint64_t> rawHashOf(std::string_view id, std::size_t width) {
    if (id.size() > width) {
        return std::nullopt;
    }
    std::string bytes(id);
    bytes.resize(width, ' ');
    return rawHash(reinterpret_cast<const unsigned char*>(bytes.data()), width).hash;
}

}  // namespace quorvel::browser::reminder_fields
