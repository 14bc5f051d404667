#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::exports {

// The document formats a table can be exported to, in the order the export
// dialog offers them.
enum class DocumentFormat { html, word, excel, text, richText, csv, tabSeparated, dif, sylk };

struct DocumentFormatInfo {
    DocumentFormat format;
    const char* caption;    // the name in the export dialog
    const char* extension;  // lower case, without the dot
    const char* fileType;   // the save dialog's description
    const char* toolName;   // the name quorvel-dbf export takes
};

inline constexpr std::array<DocumentFormatInfo, 9> kDocumentFormats{{
    {DocumentFormat::html, "HTML", "htm", "HTML Documents", "html"},
    {DocumentFormat::word, "Microsoft Word", "doc", "Word Documents", "doc"},
    {DocumentFormat::excel, "Microsoft Excel", "xls", "Excel Files", "xls"},
    {DocumentFormat::text, "Text", "txt", "Text Files", "txt"},
    {DocumentFormat::richText, "Rich Text", "rtf", "Rich Text Format", "rtf"},
    {DocumentFormat::csv, "Comma-Separated Text", "csv", "CSV (Comma delimited)", "csv"},
    {DocumentFormat::tabSeparated, "Tab-Separated Text", "txt", "Text (Tab delimited)", "tab"},
    {DocumentFormat::dif, "Data Interchange Format", "dif", "Data Interchange Format", "dif"},
    {DocumentFormat::sylk, "SYLK Format", "slk", "SYLK Files", "slk"},
}};

const DocumentFormatInfo& formatInfo(DocumentFormat format);
std::optional<DocumentFormat> formatByToolName(std::string_view name);
// The save dialog's file type: the description, " (*.", the extension and ")".
std::string fileTypeFilter(DocumentFormat format);

}  // namespace quorvel::exports
