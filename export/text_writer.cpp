#include <algorithm>
#include <string>

#include "export/byte_sink.h"
#include "export/code_page_text.h"
#include "export/export_settings.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

constexpr char kColumnGap = ' ';
constexpr char kRule = '-';

bool breaksColumns(char c) {
    return static_cast<unsigned char>(c) < ' ' || c == 0x7F;
}

// One line of a column: line breaks, tabs and other control characters would
// break the columns, so they become blanks.
void assignOneLine(std::string& line, std::string_view text) {
    line.assign(text);
    for (char& c : line) {
        if (breaksColumns(c)) {
            c = ' ';
        }
    }
}

std::string oneLine(std::string_view text) {
    std::string line;
    assignOneLine(line, text);
    return line;
}

class TextWriter : public DocumentWriter {
  public:
    explicit TextWriter(std::ostream& out) : sink_(out) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        heading_ = heading;
        widths_.clear();
        for (const ExportColumn& column : columns) {
            const std::size_t title = codePointCount(column.title);
            // A width of 0 or less becomes 1 and a long field is capped, but the title is compared
            // afterwards and may exceed the cap. A logical column of width 5 titled "SUBSCRIBED"
            // gets 10.
            const std::size_t values =
                static_cast<std::size_t>(std::clamp(column.width, 1, kTextColumnMaxWidth));
            widths_.push_back(std::max(title, values));
        }
        sink_.write(oneLine(heading.title));
        sink_.put('\n');
        sink_.write(oneLine(heading.created));
        sink_.write("\n\n");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            cell(i, columns[i].title);
        }
        sink_.put('\n');
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                sink_.put(kColumnGap);
            }
            sink_.write(std::string(widths_[i], kRule));
        }
        sink_.put('\n');
    }

    void writeRecord(const ExportRecord& record) override {
        for (std::size_t i = 0; i < record.size(); ++i) {
            // A null still goes through cell as an empty value, so its blanks hold the place of
            // the columns after it.
            cell(i, record[i].null ? std::string_view() : std::string_view(record[i].text));
        }
        sink_.put('\n');
    }

    void finish() override {
        sink_.put('\n');
        sink_.write(heading_.footer());
        sink_.put('\n');
        sink_.flush();
    }

  private:
    // A value in its column: cut with "..." when too long, padded to the
    // column's width on the side the table aligns it to. The last column
    // gets no padding after it.
    void cell(std::size_t i, std::string_view value) {
        if (i > 0) {
            sink_.put(kColumnGap);
        }
        assignOneLine(line_, value);
        std::size_t count = codePointCount(line_);
        if (count > widths_[i]) {
            line_ = cutToWidth(line_, widths_[i]);
            count = codePointCount(line_);
        }
        const std::size_t padding = widths_[i] - count;
        const bool last = i + 1 == columns_.size();
        if (columns_[i].rightAligned()) {
            pad(padding);
            sink_.write(line_);
        } else {
            sink_.write(line_);
            if (!last) {
                pad(padding);
            }
        }
    }

    void pad(std::size_t blanks) {
        if (blanks > blanks_.size()) {
            blanks_.resize(blanks, ' ');
        }
        sink_.write(std::string_view(blanks_).substr(0, blanks));
    }

    ByteSink sink_;
    std::vector<ExportColumn> columns_;
    std::vector<std::size_t> widths_;
    DocumentHeading heading_;
    // A cell's line and the blanks that pad it, reused from cell to cell.
    std::string line_;
    std::string blanks_;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeTextWriter(std::ostream& out) {
    return std::make_unique<TextWriter>(out);
}

}  // namespace quorvel::exports
