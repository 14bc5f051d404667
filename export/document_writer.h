#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "export/document_format.h"
#include "export/export_value.h"

namespace quorvel::exports {

// Writes one document record by record: begin with the columns and heading,
// one writeRecord per record, then finish. Nothing but the current record is
// held, so memory does not grow with the table. Failures of the output are
// raised as EWriteError.
class DocumentWriter {
  public:
    virtual ~DocumentWriter() = default;
    virtual void begin(const std::vector<ExportColumn>& columns,
                       const DocumentHeading& heading) = 0;
    virtual void writeRecord(const ExportRecord& record) = 0;
    virtual void finish() = 0;
};

// The writer of a format. Text comes to the writers in UTF-8; the workbook and
// DIF store 8-bit text in the Windows code page of the table's code page (see
// windowsCodePageFor), the others Unicode. The workbook needs a seekable
// stream.
std::unique_ptr<DocumentWriter> makeDocumentWriter(DocumentFormat format, std::ostream& out,
                                                   const std::string& tableCodePage);

// The text put on the clipboard: tab-separated, with the title row.
std::unique_ptr<DocumentWriter> makeClipboardWriter(std::ostream& out);

}  // namespace quorvel::exports
