#include <cstdio>
#include <string>

#include "export/byte_sink.h"
#include "export/export_settings.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

// The number format "text" of spreadsheet programs' HTML import.
constexpr char kTextCell[] = "<td sdnum=\"1033;0;@\">";

std::string htmlColour(const Rgb& c) {
    // Room for "#", six digits and the terminating null. The colour 153, 102, 51 gives "#996633".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Only a value that is one http or https address becomes a link; any other
// scheme (javascript:, file:, data:) stays text.
bool isWebAddress(std::string_view text) {
    const std::size_t schemeLength = startsWithNoCase(text, "https://")  ? 8
                                     : startsWithNoCase(text, "http://") ? 7
                                                                         : 0;
    // A scheme with nothing after it is no address.
    if (schemeLength == 0 || text.size() == schemeLength) {
        return false;
    }
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= ' ') {
            return false;
        }
    }
    return true;
}

// Whether a character is written as it is in content and attribute values.
bool standsForItself(char c) {
    switch (c) {
        case '&':
        case '<':
        case '>':
        case '"':
        case '\'':
            return false;
        default:
            return static_cast<unsigned char>(c) >= ' ' && c != 0x7F;
    }
}

// Escapes text for element content and attribute values alike. Line breaks
// become <br> in content; other control characters, which HTML cannot carry,
// become U+FFFD.
void appendEscaped(ByteSink& out, std::string_view text, bool content) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A run of characters that stand for themselves goes out at once.
        std::size_t plain = i;
        while (plain < text.size() && standsForItself(text[plain])) {
            ++plain;
        }
        if (plain > i) {
            out.write(text.substr(i, plain - i));
            i = plain - 1;
            continue;
        }
        const char c = text[i];
        switch (c) {
            case '&':
                out.write("&amp;");
                break;
            case '<':
                out.write("&lt;");
                break;
            case '>':
                out.write("&gt;");
                break;
            case '"':
                out.write("&quot;");
                break;
            case '\'':
                out.write("&#39;");
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                }
                [[fallthrough]];
            case '\n':
                out.write(content ? "<br>" : " ");
                break;
            case '\t':
                out.put(' ');
                break;
            default:
                if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) {
                    out.write("\xEF\xBF\xBD");
                } else {
                    out.put(c);
                }
        }
    }
}

// A text that a spreadsheet program importing the page would take for a
// formula or a number (losing leading zeros) is marked as text for it.
bool needsTextMark(std::string_view text) {
    // The emptiness test has to come first, because front() is undefined on an empty view. "007"
    // and "-5" are marked, "A7" is not.
    return !text.empty() &&
           std::string_view("=+-@.0123456789").find(text.front()) != std::string_view::npos;
}

class HtmlWriter : public DocumentWriter {
  public:
    explicit HtmlWriter(std::ostream& out) : sink_(out) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        heading_ = heading;
        sink_.write("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
        // The same title is written twice: here as plain text without tags, and below in the h3,
        // where line breaks can show.
        appendEscaped(sink_, heading.title, false);
        sink_.write("</title>\n<style>\ntable { font-family: ");
        sink_.write(kHtmlFontFace);
        sink_.write("; color: " + htmlColour(kTextColour) +
                    "; border-collapse: collapse; }\nth, td { border: 1px solid " +
                    htmlColour(kTextColour) + "; padding: 2px 4px; }\nth { color: " +
                    htmlColour(kHeaderTextColour) + "; font-weight: bold; }\n</style>\n");
        sink_.write("</head>\n<body bgcolor=\"" + htmlColour(kPageColour) + "\" text=\"" +
                    htmlColour(kTextColour) + "\" link=\"" + htmlColour(kLinkColour) +
                    "\" vlink=\"" + htmlColour(kVisitedLinkColour) + "\" alink=\"" +
                    htmlColour(kActiveLinkColour) + "\">\n<h3>");
        appendEscaped(sink_, heading.title, true);
        sink_.write("</h3>\n<p>");
        appendEscaped(sink_, heading.created, true);
        sink_.write("</p>\n<table border=\"1\" cellspacing=\"0\" bgcolor=\"" +
                    htmlColour(kTableColour) + "\">\n<tr bgcolor=\"" + htmlColour(kHeaderColour) +
                    "\">");
        for (const ExportColumn& column : columns) {
            sink_.write(column.rightAligned() ? "<th align=\"right\">" : "<th align=\"left\">");
            appendEscaped(sink_, column.title, true);
            sink_.write("</th>");
        }
        sink_.write("</tr>\n");
        alternateRow_ = "<tr bgcolor=\"" + htmlColour(kAlternateRowColour) + "\">";
    }

    void writeRecord(const ExportRecord& record) override {
        // Rows take the table's colour and white in turn.
        sink_.write(odd_ ? alternateRow_ : std::string_view("<tr>"));
        odd_ = !odd_;
        for (std::size_t i = 0; i < record.size(); ++i) {
            const ExportCell& cell = record[i];
            // The text mark and links are for text columns only. A number column is left unmarked
            // so that a spreadsheet still imports its values as numbers. The index i is used on
            // columns_ unchecked, so a record must not be longer than the column list.
            const bool text = columns_[i].kind == ValueKind::text;
            if (columns_[i].rightAligned()) {
                sink_.write("<td align=\"right\">");
            } else if (text && !cell.null && needsTextMark(cell.text)) {
                sink_.write(kTextCell);
            } else {
                sink_.write("<td>");
            }
            // A null still gets its empty cell, otherwise the values after it would move one
            // column to the left.
            if (!cell.null) {
                if (text && isWebAddress(cell.text)) {
                    sink_.write("<a href=\"");
                    // Escaping is needed in the href as well: "&" between query parameters becomes
                    // "&amp;", which the browser turns back when it follows the link.
                    appendEscaped(sink_, cell.text, false);
                    sink_.write("\">");
                    appendEscaped(sink_, cell.text, true);
                    sink_.write("</a>");
                } else {
                    appendEscaped(sink_, cell.text, true);
                }
            }
            sink_.write("</td>");
        }
        sink_.write("</tr>\n");
    }

    void finish() override {
        sink_.write("</table>\n<p>");
        // The count comes from the heading passed to begin, not from the rows written.
        appendEscaped(sink_, heading_.footer(), true);
        sink_.write("</p>\n</body>\n</html>\n");
        sink_.flush();
    }

  private:
    ByteSink sink_;
    std::vector<ExportColumn> columns_;
    DocumentHeading heading_;
    std::string alternateRow_;
    bool odd_ = false;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeHtmlWriter(std::ostream& out) {
    return std::make_unique<HtmlWriter>(out);
}

}  // namespace quorvel::exports
