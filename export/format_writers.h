#pragma once

// The writer of each format; makeDocumentWriter chooses among them.

#include <memory>
#include <ostream>

#include "export/document_writer.h"

namespace quorvel::exports {

std::unique_ptr<DocumentWriter> makeHtmlWriter(std::ostream& out);
std::unique_ptr<DocumentWriter> makeRtfWriter(std::ostream& out);
std::unique_ptr<DocumentWriter> makeWorkbookWriter(std::ostream& out, int windowsCodePage);
std::unique_ptr<DocumentWriter> makeTextWriter(std::ostream& out);
// separator ',' for CSV, '\t' for tab-separated text. A file starts with a
// byte order mark, so spreadsheet programs know it is UTF-8, and ends its lines
// with CR LF; the clipboard's text has neither.
enum class DelimitedTarget { file, clipboard };
std::unique_ptr<DocumentWriter> makeDelimitedWriter(std::ostream& out, char separator,
                                                    DelimitedTarget target);
std::unique_ptr<DocumentWriter> makeDifWriter(std::ostream& out, int windowsCodePage);
std::unique_ptr<DocumentWriter> makeSylkWriter(std::ostream& out);

}  // namespace quorvel::exports
