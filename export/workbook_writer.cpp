#include <algorithm>
#include <string>
#include <vector>

#include "export/compound_file_writer.h"
#include "export/document_encoder.h"
#include "export/export_errors.h"
#include "export/export_settings.h"
#include "export/format_writers.h"

// A BIFF5 workbook (Excel 5/95) in a compound document: the stream "Book"
// holds the workbook globals and then one worksheet substream per sheet.

namespace quorvel::exports {

namespace {

// Record identifiers.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kHeader = 0x0014;
constexpr std::uint16_t kFooter = 0x0015;
constexpr std::uint16_t kLeftMargin = 0x0026;
constexpr std::uint16_t kRightMargin = 0x0027;
constexpr std::uint16_t kTopMargin = 0x0028;
constexpr std::uint16_t kBottomMargin = 0x0029;
constexpr std::uint16_t kProtect = 0x0012;
constexpr std::uint16_t kDefColWidth = 0x0055;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kWindow2 = 0x023E;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kBlank = 0x0201;

constexpr std::uint16_t kBiff5 = 0x0500;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;

// A sheet of BIFF5 holds 16,384 rows: the title row and 16,383 records.
constexpr std::uint32_t kRowsPerSheet = 16384;
constexpr std::uint32_t kRecordsPerSheet = kRowsPerSheet - 1;
// A LABEL holds at most 255 characters; a header or footer text as many.
constexpr std::size_t kMaxLabelLength = 255;
constexpr std::size_t kMaxPageText = 255;

// Font indexes: the fourth record is index 5 (index 4 does not exist).
constexpr std::uint16_t kNormalFont = 0;
constexpr std::uint16_t kBoldFont = 5;
constexpr std::uint16_t kDateFormatIndex = 164;
// The dots of the date format are literal text.
constexpr char kExcelDateFormat[] = "yyyy\\.mm\\.dd\\.";
// Cell formats after the 15 style formats and the default cell format.
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::uint16_t kHeaderXf = 16;
constexpr std::uint16_t kTextXf = 17;
constexpr std::uint16_t kNumberXf = 18;
constexpr std::uint16_t kDateXf = 19;
constexpr int kStyleXfCount = 15;
// Day numbers count from 30 December 1899 as Excel's serial dates do from
// 1 March 1900 on; earlier dates are written as text.
constexpr std::int64_t kFirstSerialDay = 61;

constexpr std::uint8_t kAlignLeft = 1;
constexpr std::uint8_t kAlignRight = 3;
constexpr std::uint8_t kAlignBottom = 2 << 4;
constexpr std::uint32_t kThinLine = 1;
constexpr std::uint32_t kBlackIndex = 8;
constexpr std::uint32_t kAutoPatternColour = 0x40;
constexpr std::uint32_t kAutoBackgroundColour = 0x41;
constexpr std::uint16_t kBoldWeight = 700;
constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint16_t kTwipsPerPoint = 20;
// The class of an Excel 5 workbook, as its root storage names it.
constexpr char kExcel5ClassId[] =
    "\x10\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46";

void u8(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
}
void u16(std::string& out, std::uint32_t v) {
    appendLittleEndian(out, v, 2);
}
void u32(std::string& out, std::uint32_t v) {
    appendLittleEndian(out, v, 4);
}

// The two bytes of a 16-bit little-endian number.
char lowByte(std::uint32_t v) {
    return static_cast<char>(v & 0xFF);
}
char highByte(std::uint32_t v) {
    return static_cast<char>((v >> 8) & 0xFF);
}

// An 8-bit string with a one-byte length, cut to 255 bytes.
void shortString(std::string& out, std::string_view bytes) {
    const std::size_t length = std::min(bytes.size(), std::size_t{255});
    u8(out, static_cast<std::uint32_t>(length));
    out.append(bytes.substr(0, length));
}

std::string font(std::uint16_t weight) {
    std::string f;
    u16(f, kExcelFontPoints * kTwipsPerPoint);
    u16(f, 0);       // no italic, strike-out
    u16(f, 0x7FFF);  // the window's text colour
    u16(f, weight);
    u16(f, 0);  // no super- or subscript
    u8(f, 0);   // no underline
    u8(f, 2);   // family: swiss
    u8(f, 0);   // character set: ANSI
    u8(f, 0);
    shortString(f, kExcelFontName);
    return f;
}

std::string styleXf() {
    std::string x;
    u16(x, kNormalFont);
    u16(x, 0);
    u16(x, 0xFFF5);  // locked, a style format, no parent
    u8(x, kAlignBottom);
    u8(x, 0);
    u32(x, kAutoPatternColour | (kAutoBackgroundColour << 7));
    u32(x, 0);
    return x;
}

// A cell format with thin black borders on all four sides.
std::string cellXf(std::uint16_t fontIndex, std::uint16_t format, std::uint8_t horizontal,
                   bool borders) {
    std::string x;
    u16(x, fontIndex);
    u16(x, format);
    u16(x, 0x0001);  // locked, a cell format of the Normal style
    u8(x, horizontal | kAlignBottom);
    // Which attributes the cell sets itself: format, font, alignment, borders.
    u8(x, borders ? 0x3C : 0x00);
    std::uint32_t area = kAutoPatternColour | (kAutoBackgroundColour << 7);
    std::uint32_t lines = 0;
    if (borders) {
        area |= (kThinLine << 22) | (kBlackIndex << 25);
        lines = kThinLine | (kThinLine << 3) | (kThinLine << 6) | (kBlackIndex << 9) |
                (kBlackIndex << 16) | (kBlackIndex << 23);
    }
    u32(x, area);
    u32(x, lines);
    return x;
}

// "&" starts a code in page headers and footers; a literal one is doubled.
std::string pageText(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') {
            out += '&';
        }
    }
    return out;
}

class WorkbookWriter : public DocumentWriter {
  public:
    WorkbookWriter(std::ostream& out, int windowsCodePage)
        : book_(out, u"Book", std::string(kExcel5ClassId, 16)),
          windowsCodePage_(windowsCodePage),
          encoder_(windowsCodePage) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        const std::uint64_t sheets = std::max<std::uint64_t>(
            1, (heading.recordCount + kRecordsPerSheet - 1) / kRecordsPerSheet);
        std::string pageHeader = "&L" + pageText(encoder_.encode(heading.title)) + "&R" +
                                 pageText(encoder_.encode(heading.created));
        pageHeader_ = pageHeader.substr(0, kMaxPageText);
        writeGlobals(sheets);
        startSheet();
    }

    void writeRecord(const ExportRecord& record) override {
        if (row_ == kRowsPerSheet) {
            endSheet();
            if (sheet_ == boundSheetOffsets_.size()) {
                // More records than announced: they would have no sheet.
                throw Exception("The table changed while it was exported");
            }
            startSheet();
        }
        for (std::size_t i = 0; i < record.size(); ++i) {
            writeCell(static_cast<std::uint16_t>(i), record[i]);
        }
        ++row_;
    }

    void finish() override {
        endSheet();
        // Fewer records than announced: the remaining sheets hold the title
        // row only, so every sheet of the workbook exists.
        while (sheet_ < boundSheetOffsets_.size()) {
            startSheet();
            endSheet();
        }
        book_.finish();
    }

  private:
    void record(std::uint16_t id, std::string_view data) {
        // The identifier and length go out ahead of the data rather than in a
        // copy of it: a workbook is a record per cell.
        const auto size = static_cast<std::uint16_t>(data.size());
        const char head[] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8),
                             static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)};
        book_.write(std::string_view(head, sizeof head));
        book_.write(data);
    }

    void bof(std::uint16_t substream) {
        std::string data;
        u16(data, kBiff5);
        u16(data, substream);
        u16(data, 0x0DBB);  // build
        u16(data, 0x07CC);  // year
        record(kBof, data);
    }

    void writeGlobals(std::uint64_t sheets) {
        bof(kGlobalsSubstream);
        std::string data;
        u16(data, static_cast<std::uint32_t>(windowsCodePage_));
        record(kCodePage, data);
        data.clear();
        for (std::uint32_t v : {0u, 0u, 0x3A5Cu, 0x23BEu, 0x0038u, 0u, 0u, 1u, 0x0258u}) {
            u16(data, v);
        }
        record(kWindow1, data);
        data.clear();
        u16(data, 0);  // dates count from 1900
        record(kDateMode, data);
        for (int i = 0; i < 4; ++i) {
            record(kFont, font(kNormalWeight));
        }
        record(kFont, font(kBoldWeight));  // index 5
        data.clear();
        u16(data, kDateFormatIndex);
        shortString(data, kExcelDateFormat);
        record(kFormat, data);
        for (int i = 0; i < kStyleXfCount; ++i) {
            record(kXf, styleXf());
        }
        record(kXf, cellXf(kNormalFont, 0, 0, false));                         // 15
        record(kXf, cellXf(kBoldFont, 0, kAlignLeft, true));                   // 16 title
        record(kXf, cellXf(kNormalFont, 0, kAlignLeft, true));                 // 17 text
        record(kXf, cellXf(kNormalFont, 0, kAlignRight, true));                // 18 number
        record(kXf, cellXf(kNormalFont, kDateFormatIndex, kAlignLeft, true));  // 19 date
        data.clear();
        u16(data, 0x8000);  // built-in style of format 0: Normal
        u8(data, 0);
        u8(data, 0xFF);
        record(kStyle, data);
        for (std::uint64_t s = 0; s < sheets; ++s) {
            data.clear();
            u32(data, 0);  // offset of the sheet's BOF, set when it is written
            u8(data, 0);   // visible
            u8(data, 0);   // worksheet
            shortString(data, "Sheet" + std::to_string(s + 1));
            boundSheetOffsets_.push_back(book_.size() + 4);
            record(kBoundSheet, data);
        }
        record(kEof, {});
    }

    void startSheet() {
        std::string offset;
        u32(offset, static_cast<std::uint32_t>(book_.size()));
        book_.patch(boundSheetOffsets_[sheet_], offset);
        bof(kWorksheetSubstream);
        std::string data;
        shortString(data, pageHeader_);
        record(kHeader, data);
        data.clear();
        shortString(data, kExcelFooter);
        record(kFooter, data);
        for (std::uint16_t margin : {kLeftMargin, kRightMargin, kTopMargin, kBottomMargin}) {
            data.clear();
            appendDouble(data, kExcelMarginInches);
            record(margin, data);
        }
        data.clear();
        u16(data, 0);
        record(kProtect, data);
        data.clear();
        u16(data, kExcelColumnWidthChars);
        record(kDefColWidth, data);
        if (!columns_.empty()) {
            data.clear();
            u16(data, 0);
            u16(data, static_cast<std::uint32_t>(columns_.size() - 1));
            u16(data, kExcelColumnWidthChars * 256);
            u16(data, kDefaultCellXf);
            u16(data, 0);
            u16(data, 0);
            record(kColInfo, data);
        }
        dimensionsOffset_ = book_.size() + 4;
        record(kDimensions, dimensions(1));
        row_ = 0;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            label(static_cast<std::uint16_t>(i), kHeaderXf, columns_[i].title);
        }
        row_ = 1;
    }

    std::string dimensions(std::uint32_t rows) const {
        std::string data;
        u16(data, 0);
        u16(data, rows);  // one past the last row
        u16(data, 0);
        u16(data, static_cast<std::uint32_t>(columns_.size()));
        u16(data, 0);
        return data;
    }

    void endSheet() {
        book_.patch(dimensionsOffset_, dimensions(row_));
        std::string data;
        u16(data, sheet_ == 0 ? 0x06B6 : 0x00B6);  // grid, headings; the first selected
        u16(data, 0);
        u16(data, 0);
        u32(data, 0);
        record(kWindow2, data);
        record(kEof, {});
        ++sheet_;
    }

    // A cell's row, column and format, put in at once: every cell starts so.
    void cellStart(std::string& data, std::uint16_t column, std::uint16_t xf) const {
        const char start[] = {lowByte(row_),    highByte(row_), lowByte(column),
                              highByte(column), lowByte(xf),    highByte(xf)};
        data.append(start, sizeof start);
    }

    void label(std::uint16_t column, std::uint16_t xf, std::string_view utf8) {
        text_.clear();
        encoder_.append(utf8, text_);
        // A cell keeps line feeds only.
        text_.erase(std::remove(text_.begin(), text_.end(), '\r'), text_.end());
        if (text_.size() > kMaxLabelLength) {
            text_.resize(kMaxLabelLength - 3);
            text_ += kCutMark;
        }
        cell_.clear();
        cellStart(cell_, column, xf);
        cell_ += lowByte(static_cast<std::uint32_t>(text_.size()));
        cell_ += highByte(static_cast<std::uint32_t>(text_.size()));
        cell_ += text_;
        record(kLabel, cell_);
    }

    void number(std::uint16_t column, std::uint16_t xf, double value) {
        cell_.clear();
        cellStart(cell_, column, xf);
        appendDouble(cell_, value);
        record(kNumber, cell_);
    }

    void writeCell(std::uint16_t column, const ExportCell& cell) {
        const ValueKind kind = columns_[column].kind;
        const std::uint16_t xf = kind == ValueKind::number ? kNumberXf
                                 : kind == ValueKind::date ? kDateXf
                                                           : kTextXf;
        if (cell.null) {
            cell_.clear();
            cellStart(cell_, column, xf);
            record(kBlank, cell_);
        } else if (kind == ValueKind::number) {
            number(column, xf, cell.number);
        } else if (kind == ValueKind::date && engine::dayNumber(cell.date) >= kFirstSerialDay) {
            number(column, xf, static_cast<double>(engine::dayNumber(cell.date)));
        } else {
            label(column, xf, cell.text);
        }
    }

    CompoundFileWriter book_;
    int windowsCodePage_;
    DocumentEncoder encoder_;
    std::vector<ExportColumn> columns_;
    std::string pageHeader_;
    std::vector<std::uint64_t> boundSheetOffsets_;
    std::size_t sheet_ = 0;
    std::uint32_t row_ = 0;
    std::uint64_t dimensionsOffset_ = 0;
    std::string text_;
    std::string cell_;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeWorkbookWriter(std::ostream& out, int windowsCodePage) {
    return std::make_unique<WorkbookWriter>(out, windowsCodePage);
}

}  // namespace quorvel::exports
