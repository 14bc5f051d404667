#include "tools/tool_table.h"

#include <cctype>

#include "engine/table/program_table_settings.h"

namespace quorvel::tools {

std::string tableNameForPath(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    // A leading dot does not start an extension: ".dbf" stays whole, while "a.b.dbf" gives "a.b".
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::unique_ptr<engine::TDbfNtxTable> makeToolTable(const ToolOptions& options) {
    auto table = std::make_unique<engine::TDbfNtxTable>(
        options.tableName ? *options.tableName : tableNameForPath(options.path));
    engine::configureProgramTable(*table, kToolDateFormat);
    table->SetDBFFileName(options.path);
    return table;
}

std::unique_ptr<engine::TDbfNtxTable> openToolTable(const ToolOptions& options,
                                                    TableAccess access) {
    auto table = makeToolTable(options);
    if (access == TableAccess::readOnly) {
        table->SetAccessMode(engine::TAccessMode::kShareDenyWrite);
    } else if (options.shared) {
        table->SetAccessMode(engine::TAccessMode::kOpenReadWrite |
                             engine::TAccessMode::kShareDenyNone);
    }
    table->SetSetDeleted(!options.all);
    table->Open();
    return table;
}

std::unique_ptr<engine::TDbfNtxTable> openToolTableForReading(const ToolOptions& options) {
    return openToolTable(options, TableAccess::readOnly);
}

}  // namespace quorvel::tools
