#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/field_codec.h"

namespace quorvel::exports {

// What a column holds; numbers stand right-aligned as in the table, the rest
// left-aligned.
enum class ValueKind { text, number, date, logical };

// One column of an exported document: a field of the table.
struct ExportColumn {
    std::string title;  // the field name, UTF-8
    ValueKind kind = ValueKind::text;
    int width = 0;  // characters the field's values take at most
    bool rightAligned() const { return kind == ValueKind::number; }
};

// One value of a record. `text` is UTF-8 and already formatted: dates as
// "yyyy.MM.dd.", logical values "True" or "False", numbers as stored.
struct ExportCell {
    bool null = true;
    std::string text;
    double number = 0;     // number values
    engine::DbfDate date;  // date values
};

using ExportRecord = std::vector<ExportCell>;

// The lines around the table.
struct DocumentHeading {
    std::string title;              // header line, page title (UTF-8)
    std::string created;            // "Created: " and the moment of the export
    std::uint64_t recordCount = 0;  // records that will follow
    std::string footer() const;     // "Records: " and the count
};

}  // namespace quorvel::exports
