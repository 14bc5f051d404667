#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/code_page.h"
#include "engine/table/dbf_table.h"
#include "export/document_writer.h"

namespace quorvel::exports {

// Told after every few records how many of the total are written; returning
// false stops the export (EExportCancelled is raised).
using ExportProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// The document's columns: every field of the open table, in field order,
// titled by its name.
std::vector<ExportColumn> exportColumns(const engine::TDbfTable& table, engine::CodePage& decoder);

// The number of records the table's filter lets through.
std::uint64_t countVisibleRecords(engine::TDbfTable& table);

// Writes the open table's visible records, from the first on, to writer. The
// heading's record count is set here. The walk moves the cursor with the
// table's controls disabled, so grids do not follow it; afterwards, also
// after a failure, the table is back on the record that was current before
// and its controls are enabled again.
void exportTable(engine::TDbfTable& table, engine::CodePage& decoder, DocumentWriter& writer,
                 DocumentHeading heading, const ExportProgress& progress = {});

// "Created: " and the moment in the date-time format "h:mm yyyy.MM.dd.".
std::string createdLine(int year, int month, int day, int hour, int minute);

}  // namespace quorvel::exports
