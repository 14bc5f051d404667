#include "export/table_export.h"

#include <cstdio>
#include <cstring>

#include "engine/errors.h"
#include "export/export_errors.h"
#include "export/export_settings.h"

namespace quorvel::exports {

namespace {

// How often the progress is told, in records.
constexpr std::uint64_t kProgressStep = 256;
// The width of "yyyy.MM.dd." and of "False".
constexpr int kDateWidth = 11;
constexpr int kLogicalWidth = 5;

// The kind decides which decoder readCell uses and how a writer treats the cell. A type without a
// case here is read as character data.
ValueKind kindOf(char fieldType) {
    switch (fieldType) {
        case 'N':
        case 'F':
        case 'I':
        case 'O':
        case 'Y':
        case '+':
            return ValueKind::number;
        case 'D':
            return ValueKind::date;
        case 'L':
            return ValueKind::logical;
        default:
            return ValueKind::text;
    }
}

// "yyyy.MM.dd." with digits written directly: one date per record and
// date field adds up over a large table. Parts outside their digits (the
// field's bytes are read without a digit test) go through printf's rules.
void formatDate(const engine::DbfDate& d, std::string& out) {
    if (d.year < 0 || d.year > 9999 || d.month < 0 || d.month > 99 || d.day < 0 || d.day > 99) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d.%02d.%02d.", d.year, d.month, d.day);
        out.assign(text);
        return;
    }
    const char text[] = {static_cast<char>('0' + d.year / 1000),
                         static_cast<char>('0' + d.year / 100 % 10),
                         static_cast<char>('0' + d.year / 10 % 10),
                         static_cast<char>('0' + d.year % 10),
                         '.',
                         static_cast<char>('0' + d.month / 10),
                         static_cast<char>('0' + d.month % 10),
                         '.',
                         static_cast<char>('0' + d.day / 10),
                         static_cast<char>('0' + d.day % 10),
                         '.'};
    out.assign(text, sizeof text);
}

// Text of the table's code page in UTF-8. Field text is mostly ASCII, which
// a code page that keeps ASCII as it is gives back unchanged, so such a text
// is taken whole instead of byte by byte.
void appendUtf8(engine::CodePage& decoder, std::string_view bytes, std::string& out) {
    if (decoder.singleByte() && decoder.asciiCompatible()) {
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        std::size_t ascii = 0;
        for (std::uint64_t word = 0; ascii + sizeof word <= bytes.size(); ascii += sizeof word) {
            std::memcpy(&word, bytes.data() + ascii, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
        }
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) {
            ++ascii;
        }
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
    }
    if (!bytes.empty()) {
        decoder.appendUtf8(bytes, out);
    }
}

// Strips blanks and NUL bytes from both ends without copying: the result points into the caller's
// bytes and lives no longer than they do. A field of blanks only gives an empty view.
std::string_view trimmed(std::string_view bytes) {
    while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\0')) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

// Where a field's bytes lie in a record, looked up once for the walk rather
// than for every value.
struct FieldPlace {
    int offset = 0;
    int length = 0;
};

std::vector<FieldPlace> fieldPlaces(const engine::TDbfTable& table) {
    std::vector<FieldPlace> places;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const engine::TDbfFieldDef& field = table.Fields(i);
        places.push_back({field.Offset, field.len});
    }
    return places;
}

// A field's bytes in the record, as TDbfTable::FieldBytes gives them.
std::string_view fieldBytes(const unsigned char* record, const FieldPlace& place) {
    if (record == nullptr) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(record + place.offset),
                            static_cast<std::size_t>(place.length));
}

// Fills cell from a field's bytes.
void readCell(std::string_view bytes, ValueKind kind, bool trimCType, engine::CodePage& decoder,
              ExportCell& cell) {
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    cell.null = true;
    cell.text.clear();
    switch (kind) {
        case ValueKind::date: {
            if (length < 8) {
                return;
            }
            if (auto date = engine::decodeDateField(raw)) {
                cell.null = false;
                cell.date = *date;
                formatDate(*date, cell.text);
            }
            return;
        }
        case ValueKind::logical:
            if (length < 1) {
                return;
            }
            if (auto value = engine::decodeLogicalField(raw)) {
                cell.null = false;
                cell.text = *value ? kTrueText : kFalseText;
            }
            return;
        case ValueKind::number:
            if (auto value = engine::decodeFloatField(raw, length)) {
                cell.null = false;
                cell.number = *value;
                cell.text.assign(trimmed(bytes));
            }
            return;
        case ValueKind::text:
            if (auto value = engine::decodeCharField(raw, length, trimCType)) {
                cell.null = false;
                appendUtf8(decoder, *value, cell.text);
            }
            return;
    }
}

// Disables the table's controls and remembers its record for as long as it
// lives; gives both back however the walk ends.
class WalkScope {
  public:
    explicit WalkScope(engine::TDbfTable& table) : table_(table) {
        table_.DisableControls();
        bookmark_ = table_.GetBookmark();
    }
    ~WalkScope() {
        // An exception leaving a destructor would end the program, so it stops here and
        // EnableControls still runs.
        try {
            table_.GotoBookmark(bookmark_);
        } catch (const std::exception&) {
            // The record may be gone; the table stays where the walk left it.
        }
        table_.EnableControls();
    }
    // A copy would move the cursor back and enable the controls a second time.
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

  private:
    engine::TDbfTable& table_;
    engine::TBookmark bookmark_;
};

}  // namespace

std::vector<ExportColumn> exportColumns(const engine::TDbfTable& table, engine::CodePage& decoder) {
    std::vector<ExportColumn> columns;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const engine::TDbfFieldDef& field = table.Fields(i);
        ExportColumn column;
        column.title = decoder.toUtf8(field.Name);
        column.kind = kindOf(field.field_type);
        // Dates and logicals take the width of their formatted text, not of their stored bytes;
        // other kinds take the field's length.
        column.width = column.kind == ValueKind::date      ? kDateWidth
                       : column.kind == ValueKind::logical ? kLogicalWidth
                                                           : field.len;
        columns.push_back(column);
    }
    return columns;
}

std::uint64_t countVisibleRecords(engine::TDbfTable& table) {
    std::uint64_t count = 0;
    table.ScanVisible([&](std::uint32_t) { ++count; });
    return count;
}

void exportTable(engine::TDbfTable& table, engine::CodePage& decoder, DocumentWriter& writer,
                 DocumentHeading heading, const ExportProgress& progress) {
    const std::vector<ExportColumn> columns = exportColumns(table, decoder);
    heading.recordCount = countVisibleRecords(table);
    const std::uint64_t total = heading.recordCount;
    if (progress && !progress(0, total)) {
        throw EExportCancelled();
    }
    writer.begin(columns, heading);
    ExportRecord record(columns.size());
    const std::vector<FieldPlace> places = fieldPlaces(table);
    std::uint64_t written = 0;
    {
        WalkScope scope(table);
        for (table.First(); !table.Eof(); table.Next()) {
            if (written == total) {
                throw Exception("The table changed while it was exported");
            }
            // The current record's bytes once, every field read from them.
            const unsigned char* current = table.recordBytes();
            const bool trimCType = table.TrimCType();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                readCell(fieldBytes(current, places[i]), columns[i].kind, trimCType, decoder,
                         record[i]);
            }
            writer.writeRecord(record);
            ++written;
            if (progress && written % kProgressStep == 0 && !progress(written, total)) {
                throw EExportCancelled();
            }
        }
    }
    if (written != total) {
        throw Exception("The table changed while it was exported");
    }
    writer.finish();
    if (progress) {
        progress(written, total);
    }
}

// The hour is not padded but the minute is: 9:05 on 5 March 2024 ends the line with "9:05
// 2024.03.05.".
std::string createdLine(int year, int month, int day, int hour, int minute) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %d:%02d %04d.%02d.%02d.", kCreatedCaption, hour, minute,
                  year, month, day);
    return text;
}

}  // namespace quorvel::exports
