/*
 * Renders a table's current record as one JSON object with its number, deletion state and fields.
 * recordJson walks the fields in table order and has fieldValueJson choose the JSON form from each
 * field's type. Names and character values pass through the code page to become UTF-8.
 */
#include "tools/field_json.h"

#include "tools/json_text.h"

namespace quorvel::tools {

namespace {

constexpr char kNull[] = "null";
constexpr char kDeletedFlag = '*';

}  // namespace

std::string fieldValueJson(const engine::TDbfTable& table, int field, engine::CodePage& codePage) {
    if (table.IsFieldNull(field)) {
        return kNull;
    }
    const std::string text = table.GetEditText(field);
    switch (table.Fields(field).field_type) {
        case 'C': {
            // Drops the trailing spaces but keeps leading ones, so "  ab   " gives "  ab"; a value
            // of spaces alone becomes null, not an empty string.
            std::size_t last = text.find_last_not_of(' ');
            if (last == std::string::npos) {
                return kNull;
            }
            return jsonString(codePage.toUtf8(std::string_view(text).substr(0, last + 1)));
        }
        case 'D':
            return text.empty() ? kNull : jsonString(text);
        case 'N':
        case 'F':
            // Text that jsonNumber does not accept becomes null, which keeps the object valid
            // JSON.
            return jsonNumber(text).value_or(kNull);
        case 'L':
            if (text == "True") {
                return "true";
            }
            if (text == "False") {
                return "false";
            }
            // Logical text other than the two exact words is reported as null, not as false.
            return kNull;
        default:
            return kNull;
    }
}

std::string recordJson(engine::TDbfTable& table, engine::CodePage& codePage) {
    const std::int64_t recNo = table.RecNo();
    std::string out = "{\"recno\":" + std::to_string(recNo);
    // With deleted records hidden every visible record is live; otherwise the
    // deletion flag, the record's first byte, is read from the file.
    bool deleted = false;
    // The file is read only when deleted records are visible and there is a current record number
    // to read. A failed or empty read leaves the record reported as not deleted.
    if (!table.SetDeleted() && recNo > 0) {
        std::string bytes;
        deleted = table.ReadRecordBytes(static_cast<std::uint32_t>(recNo), bytes) &&
                  !bytes.empty() && bytes[0] == kDeletedFlag;
    }
    out += deleted ? ",\"deleted\":true" : ",\"deleted\":false";
    out += ",\"fields\":{";
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += jsonString(codePage.toUtf8(table.Fields(i).Name));
        out += ':';
        out += fieldValueJson(table, i, codePage);
    }
    out += "}}";
    return out;
}

}  // namespace quorvel::tools
