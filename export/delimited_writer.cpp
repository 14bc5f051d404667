#include <string>

#include "export/byte_sink.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kQuote = '"';
// Put before a text that a spreadsheet program would take for a formula.
constexpr char kTextMark = '\'';

// A text beginning with one of these is read as a formula (or a command) by
// spreadsheet programs opening the file.
bool looksLikeFormula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            return true;
        default:
            return false;
    }
}

class DelimitedWriter : public DocumentWriter {
  public:
    DelimitedWriter(std::ostream& out, char separator, DelimitedTarget target)
        : sink_(out),
          separator_(separator),
          target_(target),
          lineEnd_(target == DelimitedTarget::file ? "\r\n" : "\n") {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading&) override {
        columns_ = columns;
        if (target_ == DelimitedTarget::file) {
            sink_.write(kByteOrderMark);
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            field(i, columns[i].title, false);
        }
        sink_.write(lineEnd_);
    }

    void writeRecord(const ExportRecord& record) override {
        for (std::size_t i = 0; i < record.size(); ++i) {
            const ExportCell& cell = record[i];
            field(i, cell.null ? std::string_view() : std::string_view(cell.text),
                  columns_[i].kind == ValueKind::text);
        }
        sink_.write(lineEnd_);
    }

    void finish() override { sink_.flush(); }

  private:
    // A value is quoted when it holds the separator, a quote or a line
    // break, with its quotes doubled (RFC 4180), so no value adds a field or
    // a record. A text that would be taken for a formula is marked as text.
    void field(std::size_t i, std::string_view value, bool isText) {
        if (i > 0) {
            sink_.put(separator_);
        }
        const bool marked = isText && looksLikeFormula(value);
        bool quoted = marked;
        for (char c : value) {
            if (c == separator_ || c == kQuote || c == '\r' || c == '\n') {
                quoted = true;
                break;
            }
        }
        if (!quoted) {
            sink_.write(value);
            return;
        }
        sink_.put(kQuote);
        if (marked) {
            sink_.put(kTextMark);
        }
        for (char c : value) {
            if (c == kQuote) {
                sink_.put(kQuote);
            }
            sink_.put(c);
        }
        sink_.put(kQuote);
    }

    ByteSink sink_;
    char separator_;
    DelimitedTarget target_;
    std::string lineEnd_;
    std::vector<ExportColumn> columns_;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeDelimitedWriter(std::ostream& out, char separator,
                                                    DelimitedTarget target) {
    return std::make_unique<DelimitedWriter>(out, separator, target);
}

}  // namespace quorvel::exports
