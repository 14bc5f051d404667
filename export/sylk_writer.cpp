#include <string>

#include "export/byte_sink.h"
#include "export/export_settings.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

constexpr char kLineEnd[] = "\r\n";

// A line break inside a value, as spreadsheet programs read it in SYLK.
constexpr char kLineBreak[] = "\x1B :";

// A SYLK string constant: a semicolon would end the field, so it is doubled;
// a line break would end the record, so it is written as the escape sequence
// of a line break; other control characters but the tab, which separates
// nothing in SYLK, become blanks. The text stays
// UTF-8, which is what spreadsheet programs on this desktop read.
void appendSylkString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';') {
            out += ";;";
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += kLineBreak;
        } else if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 0x7F) {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

class SylkWriter : public DocumentWriter {
  public:
    explicit SylkWriter(std::ostream& out) : sink_(out) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        const std::uint64_t rows = heading.recordCount + 1;
        line("ID;PQuorvel;N;E");
        line("B;Y" + std::to_string(rows) + ";X" + std::to_string(columns.size()) + ";D0 0 " +
             std::to_string(rows - 1) + " " + std::to_string(columns.size() - 1));
        line("F;W1 " + std::to_string(columns.size()) + " " +
             std::to_string(kExcelColumnWidthChars));
        columnStarts_.clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            columnStarts_.push_back(";X" + std::to_string(i + 1) + ";K");
        }
        row_ = 1;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::string record = cellStart(i);
            appendSylkString(record, columns[i].title);
            line(record);
        }
    }

    void writeRecord(const ExportRecord& record) override {
        ++row_;
        // The row's part of every cell's start, made once for the row.
        rowStart_ = "C;Y" + std::to_string(row_);
        for (std::size_t i = 0; i < record.size(); ++i) {
            const ExportCell& cell = record[i];
            if (cell.null) {
                continue;
            }
            text_.assign(rowStart_);
            text_ += columnStarts_[i];
            if (columns_[i].kind == ValueKind::number) {
                text_ += cell.text;
            } else {
                appendSylkString(text_, cell.text);
            }
            text_ += kLineEnd;
            sink_.write(text_);
        }
    }

    void finish() override {
        line("E");
        sink_.flush();
    }

  private:
    std::string cellStart(std::size_t column) const {
        return "C;Y" + std::to_string(row_) + ";X" + std::to_string(column + 1) + ";K";
    }
    void line(const std::string& text) {
        sink_.write(text);
        sink_.write(kLineEnd);
    }

    ByteSink sink_;
    std::vector<ExportColumn> columns_;
    std::uint64_t row_ = 0;
    // ";X", the column's number and ";K" for each column, and room for the
    // row's start and one cell's line, reused so that a cell allocates
    // nothing.
    std::vector<std::string> columnStarts_;
    std::string rowStart_;
    std::string text_;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeSylkWriter(std::ostream& out) {
    return std::make_unique<SylkWriter>(out);
}

}  // namespace quorvel::exports
