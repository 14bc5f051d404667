#include <string>

#include "export/byte_sink.h"
#include "export/code_page_text.h"
#include "export/export_settings.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

// Colour table entries (1-based; 0 is the reader's automatic colour).
constexpr int kBlackIndex = 1;
// These numbers are positions in the colour table that begin writes, so both have to change
// together.
constexpr int kWhiteIndex = 2;
constexpr int kTableIndex = 3;
constexpr int kHeaderIndex = 4;
constexpr int kAlternateIndex = 5;
// Half points.
constexpr int kFontSize = kRtfFontPoints * 2;
// Room between a cell's border and its text, in twips.
constexpr int kCellGap = 30;

// Gives "\red207\green255\blue255;" for the table colour; the semicolon ends the entry.
std::string colourEntry(const Rgb& c) {
    return "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
           std::to_string(c.blue) + ";";
}

void appendUnicode(ByteSink& out, char32_t c) {
    auto unit = [&](unsigned value) {
        const int signedValue =
            value > 0x7FFF ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
        out.write("\\u" + std::to_string(signedValue) + "?");
    };
    if (c > 0xFFFF) {
        const char32_t v = c - 0x10000;
        unit(0xD800 + static_cast<unsigned>(v >> 10));
        unit(0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
        unit(static_cast<unsigned>(c));
    }
}

// Printable ASCII other than the characters Rich Text gives a meaning.
bool standsForItself(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '{' && byte != '}';
}

// Rich Text of UTF-8 text: its own control characters and every other
// control character escaped, characters outside ASCII as \u with "?" for
// readers without Unicode, line breaks as \line.
void appendEscaped(ByteSink& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::size_t at = 0;
    while (at < text.size()) {
        // A run of characters that stand for themselves goes out at once.
        std::size_t plain = at;
        while (plain < text.size() && standsForItself(static_cast<unsigned char>(text[plain]))) {
            ++plain;
        }
        if (plain > at) {
            out.write(text.substr(at, plain - at));
            at = plain;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            appendUnicode(out, nextCodePoint(text, at));
            continue;
        }
        ++at;
        switch (byte) {
            case '\\':
            case '{':
            case '}':
                out.put('\\');
                out.put(static_cast<char>(byte));
                break;
            case '\t':
                out.write("\\tab ");
                break;
            case '\r':
                if (at < text.size() && text[at] == '\n') {
                    ++at;
                }
                [[fallthrough]];
            case '\n':
                out.write("\\line ");
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out.write("\\'");
                    out.put(kHex[byte >> 4]);
                    out.put(kHex[byte & 0xF]);
                } else {
                    out.put(static_cast<char>(byte));
                }
        }
    }
}

class RtfWriter : public DocumentWriter {
  public:
    explicit RtfWriter(std::ostream& out) : sink_(out) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        heading_ = heading;
        sink_.write("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 ");
        sink_.write(kRtfFontName);
        // The lone semicolon after \colortbl is entry 0, the automatic colour. The entries that
        // follow are numbered from 1 in the order of the index constants.
        sink_.write(";}}\n{\\colortbl;" + colourEntry(kTextColour) +
                    colourEntry(kHeaderTextColour) + colourEntry(kTableColour) +
                    colourEntry(kHeaderColour) + colourEntry(kAlternateRowColour) + "}\n");
        sink_.write("\\margl" + std::to_string(kRtfLeftMargin) + "\\margr" +
                    std::to_string(kRtfRightMargin) + "\\margt" + std::to_string(kRtfTopMargin) +
                    "\\margb" + std::to_string(kRtfBottomMargin) + "\n");
        sink_.write(paragraphStart_ + "\\b ");
        appendEscaped(sink_, heading.title);
        sink_.write("\\b0\\par\n");
        sink_.write(paragraphStart_);
        appendEscaped(sink_, heading.created);
        sink_.write("\\par\n");

        // rowStart reads columns_, so these are built after it is set. They depend on the columns
        // but not on a record, so one copy serves the whole document.
        headerRow_ = rowStart(kHeaderIndex) + "\\b\\cf" + std::to_string(kWhiteIndex) + " ";
        rows_[0] = rowStart(kTableIndex) + "\\cf" + std::to_string(kBlackIndex) + " ";
        rows_[1] = rowStart(kAlternateIndex) + "\\cf" + std::to_string(kBlackIndex) + " ";
        sink_.write(headerRow_);
        for (const ExportColumn& column : columns) {
            sink_.write(column.rightAligned() ? "\\qr " : "\\ql ");
            appendEscaped(sink_, column.title);
            sink_.write("\\cell ");
        }
        sink_.write("\\row\n");
    }

    void writeRecord(const ExportRecord& record) override {
        sink_.write(rows_[odd_ ? 1 : 0]);
        odd_ = !odd_;
        for (std::size_t i = 0; i < record.size(); ++i) {
            // Alignment carries over from one cell's paragraph to the next, so \ql has to be
            // written out to undo an earlier \qr.
            sink_.write(columns_[i].rightAligned() ? "\\qr " : "\\ql ");
            if (!record[i].null) {
                appendEscaped(sink_, record[i].text);
            }
            // Written for a null too, because the row definition expects one \cell for each
            // \cellx.
            sink_.write("\\cell ");
        }
        sink_.write("\\row\n");
    }

    void finish() override {
        // \pard also drops the in-table property, which puts the footer below the table and not
        // into another row.
        sink_.write(paragraphStart_);
        appendEscaped(sink_, heading_.footer());
        sink_.write("\\par\n}\n");
        sink_.flush();
    }

  private:
    // A row's definition: every cell with its borders and background, then
    // the start of its first paragraph.
    std::string rowStart(int background) const {
        std::string row = "\\trowd\\trgaph" + std::to_string(kCellGap) + "\\trleft0";
        const std::string cell = "\\clcbpat" + std::to_string(background) +
                                 "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                                 "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            // \cellx takes the position of the cell's right edge, not its width, so the columns
            // give 1400, 2800, 4200 and so on.
            row += cell + std::to_string(kRtfCellWidth * static_cast<int>(i + 1));
        }
        // \plain clears the bold type and colour of the row before, so the title row's look does
        // not spread to the records.
        return row + "\n\\pard\\intbl\\plain\\f0\\fs" + std::to_string(kFontSize);
    }

    ByteSink sink_;
    std::vector<ExportColumn> columns_;
    DocumentHeading heading_;
    const std::string paragraphStart_ = "\\pard\\plain\\f0\\fs" + std::to_string(kFontSize) + " ";
    std::string headerRow_;
    std::string rows_[2];
    bool odd_ = false;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeRtfWriter(std::ostream& out) {
    return std::make_unique<RtfWriter>(out);
}

}  // namespace quorvel::exports
