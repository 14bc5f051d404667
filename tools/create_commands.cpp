#include "tools/create_commands.h"

#include <ostream>

#include "engine/errors.h"
#include "engine/table/dbf_structure.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"
#include "store/new_database.h"
#include "store/new_table.h"
#include "tools/json_text.h"
#include "tools/tool_table.h"
#include "tools/usage_error.h"

namespace quorvel::tools {

namespace {

template <std::size_t N>
std::vector<FieldSpec> fieldsOf(const std::array<store::FieldDefinition, N>& layout) {
    std::vector<FieldSpec> fields;
    for (const store::FieldDefinition& field : layout) {
        fields.push_back({field.name, field.type, field.width, 0});
    }
    return fields;
}

// A JSON array of file names.
std::string jsonNames(const std::vector<std::string>& names) {
    std::string json = "[";
    for (const std::string& name : names) {
        if (json.size() > 1) {
            json += ',';
        }
        json += jsonString(name);
    }
    return json + "]";
}

// A record longer than the cursor's buffer makes a table that every later
// command refuses to open ("BufferSize too small!"): refuse it here instead.
void refuseUnopenableRecord(const std::vector<FieldSpec>& fields) {
    long recordLength = 1;  // the deletion flag
    for (const FieldSpec& field : fields) {
        recordLength += engine::fieldWidth(field.type, field.length, field.length & 0xFF,
                                           engine::xBaseVersion::xBaseIII)
                            .value_or(0);
    }
    const long limit = engine::program_table::kBufferSize;
    if (recordLength > limit) {
        throw UsageError("the fields make a record of " + std::to_string(recordLength) +
                         " bytes (deletion flag included); a table can be opened with records "
                         "of at most " +
                         std::to_string(limit) + " bytes");
    }
}

void createTable(const ToolOptions& options, const std::vector<FieldSpec>& fields) {
    refuseUnopenableRecord(fields);
    auto table = makeToolTable(options);
    for (const FieldSpec& field : fields) {
        table->DBFFieldDefs().Add(field.name, field.type, field.length, field.decimals);
    }
    store::createNewTableFile(*table);
}

}  // namespace

std::vector<FieldSpec> schemaFields(const std::string& schema) {
    if (schema == "main") {
        return fieldsOf(store::main_table::kFields);
    }
    if (schema == "sub") {
        return fieldsOf(store::sub_table::kFields);
    }
    if (schema == "status") {
        return fieldsOf(store::status_table::kFields);
    }
    throw Exception("Unknown schema \"" + schema + "\"");
}

void runCreate(const ToolOptions& options) {
    createTable(options, options.schema.empty() ? options.fields : schemaFields(options.schema));
}

void runNewDatabase(const ToolOptions& options, std::ostream& out) {
    const store::NewIssueDatabase made = store::createIssueDatabase(options.path);
    out << "{\"folder\":" << jsonString(options.path) << ",\"created\":" << jsonNames(made.created)
        << ",\"kept\":" << jsonNames(made.kept) << "}\n";
}

}  // namespace quorvel::tools
