#include "tools/read_commands.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/errors.h"
#include "engine/table/dbf_layout.h"
#include "tools/field_json.h"
#include "tools/json_text.h"
#include "tools/tool_table.h"

namespace quorvel::tools {

namespace {

// The header bytes info reports: the version byte and the two lengths.
constexpr int kHeaderBytesRead = engine::kRecordLengthOffset + 2;

// There is no default case, so a compiler can warn about an enumerator without a name. A value
// outside the enumeration also ends as "xUnknown".
const char* versionName(engine::xBaseVersion version) {
    switch (version) {
        case engine::xBaseVersion::xClipper:
            return "xClipper";
        case engine::xBaseVersion::xBaseIII:
            return "xBaseIII";
        case engine::xBaseVersion::xBaseIV:
            return "xBaseIV";
        case engine::xBaseVersion::xBaseV:
            return "xBaseV";
        case engine::xBaseVersion::xFoxPro:
            return "xFoxPro";
        case engine::xBaseVersion::xBaseVII:
            return "xBaseVII";
        case engine::xBaseVersion::xVisualFoxPro:
            return "xVisualFoxPro";
        case engine::xBaseVersion::xUnknown:
            break;
    }
    return "xUnknown";
}

// Opens the table for reading only and, with --filter, switches filtering
// off, sets the text and switches it on.
std::unique_ptr<engine::TDbfTable> openFiltered(const ToolOptions& options,
                                                engine::CodePage& codePage) {
    auto table = openToolTableForReading(options);
    // Tests whether a filter was given, not whether it has text. The text is typed as UTF-8 and is
    // converted to the code page before the table gets it.
    if (options.filter) {
        table->SetFiltered(false);
        table->SetFilter(codePage.fromUtf8(*options.filter));
        table->SetFiltered(true);
    }
    return table;
}

// Walks the visible records with the cursor: First and Next until Eof.
void walkVisible(const ToolOptions& options, engine::CodePage& codePage,
                 const std::function<void(engine::TDbfTable&)>& visit) {
    auto table = openFiltered(options, codePage);
    // The visitor is handed the table on its current record and must leave the cursor there,
    // because Next goes on from that position.
    for (table->First(); !table->Eof(); table->Next()) {
        visit(*table);
    }
    table->Close();
}

}  // namespace

void runInfo(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out) {
    auto table = openToolTableForReading(options);
    unsigned char header[kHeaderBytesRead] = {};
    // A short read is an error: the buffer starts zeroed, and the missing bytes would otherwise be
    // reported as real header values.
    if (table->ProxyStream().ReadAt(0, header, kHeaderBytesRead) != kHeaderBytesRead) {
        throw EDatabaseError("TDbfTable: cannot read the header of \"" + options.path + "\"");
    }
    std::string json = "{\"file\":" + jsonString(options.path);
    // The raw version byte goes out as a number; "format" next to it is the engine's reading of
    // the version.
    json += ",\"version\":" + std::to_string(header[engine::kVersionOffset]);
    json += ",\"format\":" + jsonString(versionName(table->DbfVersion()));
    json += ",\"records\":" + std::to_string(table->RecordCount());
    json += ",\"header_length\":" +
            std::to_string(engine::readU16(header + engine::kHeaderLengthOffset));
    json += ",\"record_length\":" +
            std::to_string(engine::readU16(header + engine::kRecordLengthOffset));
    json += ",\"fields\":[";
    for (int i = 0; i < table->FieldCount(); ++i) {
        const engine::TDbfFieldDef& field = table->Fields(i);
        json += i > 0 ? ",{" : "{";
        // Conversion has to come before quoting, since jsonString would replace bytes that are not
        // UTF-8 with U+FFFD.
        json += "\"name\":" + jsonString(codePage.toUtf8(field.Name));
        json += ",\"type\":" + jsonString(codePage.toUtf8(std::string(1, field.field_type)));
        json += ",\"length\":" + std::to_string(field.len);
        json += ",\"decimals\":" + std::to_string(field.dec);
        json += ",\"offset\":" + std::to_string(field.Offset);
        json += "}";
    }
    json += "]}";
    table->Close();
    out << json << '\n';
}

void runList(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out) {
    walkVisible(options, codePage,
                [&](engine::TDbfTable& table) { out << recordJson(table, codePage) << '\n'; });
}

void runCount(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out) {
    // Counting needs no current record: one pass in large blocks applies the
    // same visibility test as the cursor's walk.
    auto table = openFiltered(options, codePage);
    std::uint64_t count = 0;
    // The callback ignores its argument; one call stands for one visible record.
    table->ScanVisible([&](std::uint32_t) { ++count; });
    table->Close();
    out << count << '\n';
}

}  // namespace quorvel::tools
