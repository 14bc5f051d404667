/*
 * Picks the writer for a format and passes it the stream, plus a separator or a Windows code page
 * number where that writer takes one. The caller then drives the result through the DocumentWriter
 * interface.
 */
#include "export/document_writer.h"

#include "export/code_page_text.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {
int windowsNumberFor(const std::string& tableCodePage) {
    // Skips the two letters before the number, so "CP1250" gives 1250. stoi throws when no digits
    // follow them.
    return std::stoi(windowsCodePageFor(tableCodePage).substr(2));
}
}  // namespace

std::unique_ptr<DocumentWriter> makeDocumentWriter(DocumentFormat format, std::ostream& out,
                                                   const std::string& tableCodePage) {
    switch (format) {
        case DocumentFormat::html:
            return makeHtmlWriter(out);
        case DocumentFormat::word:
        // Word documents are Rich Text under another extension, so both formats share one writer.
        case DocumentFormat::richText:
            return makeRtfWriter(out);
        case DocumentFormat::excel:
            return makeWorkbookWriter(out, windowsNumberFor(tableCodePage));
        case DocumentFormat::text:
            return makeTextWriter(out);
        case DocumentFormat::csv:
            return makeDelimitedWriter(out, ',', DelimitedTarget::file);
        case DocumentFormat::tabSeparated:
            return makeDelimitedWriter(out, '\t', DelimitedTarget::file);
        case DocumentFormat::dif:
            return makeDifWriter(out, windowsNumberFor(tableCodePage));
        case DocumentFormat::sylk:
            return makeSylkWriter(out);
    }
    // Reached only by a value outside the enumeration, since each named format returns above.
    return makeHtmlWriter(out);
}

std::unique_ptr<DocumentWriter> makeClipboardWriter(std::ostream& out) {
    return makeDelimitedWriter(out, '\t', DelimitedTarget::clipboard);
}

}  // namespace quorvel::exports
