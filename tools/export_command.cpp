/*
 * Exports a table to a document file in the format named by the options. The table is opened for
 * reading and optionally filtered, a heading is built from the file name and the local time, and
 * the writer is then created inside the callback that receives the output stream.
 */
#include "tools/export_command.h"

#include <ctime>

#include "export/document_file.h"
#include "export/document_writer.h"
#include "export/table_export.h"
#include "tools/tool_table.h"

namespace quorvel::tools {

namespace {

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string createdNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // localtime_r counts years from 1900 and months from 0, so a tm_year of 124 and a tm_mon of 0
    // mean January 2024.
    return exports::createdLine(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min);
}

}  // namespace

void runExport(const ToolOptions& options, engine::CodePage& codePage) {
    // The format name must already be a known one, since the result is dereferenced without a
    // check.
    const exports::DocumentFormat format = *exports::formatByToolName(options.format);
    // Reading only: other readers may open the table meanwhile, no writer.
    auto table = openToolTableForReading(options);
    if (options.filter) {
        table->SetFiltered(false);
        // The filter is converted to the table's code page and set while filtering is off; text
        // that page cannot store throws before the output is begun.
        table->SetFilter(codePage.fromUtf8(*options.filter));
        table->SetFiltered(true);
    }
    exports::DocumentHeading heading;
    // The file name as typed: the file system's text, not the table's.
    heading.title = fileNameOf(options.path);
    heading.created = createdNow();
    exports::writeDocumentFile(options.output, [&](std::ostream& out) {
        auto writer = exports::makeDocumentWriter(format, out, options.codePage);
        exports::exportTable(*table, codePage, *writer, heading);
    });
    table->Close();
}

}  // namespace quorvel::tools
