#include "tools/edit_commands.h"

#include <vector>

#include "engine/errors.h"
#include "tools/tool_table.h"

namespace quorvel::tools {

namespace {

struct FieldText {
    int field;
    std::string bytes;  // in the table's code page
};

// Every name is looked up and every value converted before the table leaves
// browse state, so a bad name or value leaves the file untouched.
std::vector<FieldText> resolve(const engine::TDbfTable& table, const ToolOptions& options,
                               engine::CodePage& codePage) {
    std::vector<FieldText> texts;
    for (const auto& [name, value] : options.assignments) {
        texts.push_back({table.FieldByName(codePage.fromUtf8(name)), codePage.fromUtf8(value)});
    }
    return texts;
}

// A number wider than its field is stored as a row of asterisks, which reads
// back as no value: refuse it rather than lose the number. The raise leaves
// the record unposted, and closing the table drops it.
void write(engine::TDbfTable& table, const std::vector<FieldText>& texts) {
    for (const FieldText& text : texts) {
        table.SetEditText(text.field, text.bytes);
        const engine::TDbfFieldDef& field = table.Fields(text.field);
        bool number = field.field_type == 'N' || field.field_type == 'F';
        bool blank = text.bytes.find_first_not_of(' ') == std::string::npos;
        if (number && !blank && table.IsFieldNull(text.field)) {
            throw EConvertError("'" + text.bytes + "' does not fit into field " + field.Name);
        }
    }
}

// Makes record recNo current; raises when it does not exist or is deleted.
void goToRecord(engine::TDbfTable& table, std::int64_t recNo) {
    table.SetRecNo(recNo);
    if (table.RecNo() != recNo) {
        throw EDatabaseError(table.Name() + ": Record not found");
    }
}

}  // namespace

void runAppend(const ToolOptions& options, engine::CodePage& codePage, std::ostream& out) {
    auto table = openToolTable(options);
    std::vector<FieldText> texts = resolve(*table, options, codePage);
    // The number the record gets, as Post finds it under the append lock:
    // with --shared others may append after it before the count is read
    // (and the cursor need not stand on it: after the first record of an
    // empty table it does not).
    std::uint32_t recNo = 0;
    table->SetBeforeAppendWrite([&recNo](std::uint32_t n) { recNo = n; });
    table->Append();
    write(*table, texts);
    table->Post();
    table->Close();
    out << recNo << '\n';
}

void runSet(const ToolOptions& options, engine::CodePage& codePage) {
    auto table = openToolTable(options);
    std::vector<FieldText> texts = resolve(*table, options, codePage);
    goToRecord(*table, options.recNo);
    table->Edit();
    write(*table, texts);
    table->Post();
    table->Close();
}

void runDelete(const ToolOptions& options) {
    auto table = openToolTable(options);
    goToRecord(*table, options.recNo);
    table->Delete();
    table->Close();
}

}  // namespace quorvel::tools
