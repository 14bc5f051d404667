/*
 * Looks formats up in kDocumentFormats, by value or by tool name, and builds the save dialog's
 * filter text from the entry found.
 */
#include "export/document_format.h"

namespace quorvel::exports {

const DocumentFormatInfo& formatInfo(DocumentFormat format) {
    for (const DocumentFormatInfo& info : kDocumentFormats) {
        if (info.format == format) {
            return info;
        }
    }
    // A reference has to be returned, so a value outside the table gets the first entry, HTML.
    return kDocumentFormats.front();
}

std::optional<DocumentFormat> formatByToolName(std::string_view name) {
    for (const DocumentFormatInfo& info : kDocumentFormats) {
        // The comparison is exact: "csv" is found, "CSV" is not.
        if (name == info.toolName) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::string fileTypeFilter(DocumentFormat format) {
    const DocumentFormatInfo& info = formatInfo(format);
    return std::string(info.fileType) + " (*." + info.extension + ")";
}

}  // namespace quorvel::exports
