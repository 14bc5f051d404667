#include <string>

#include "export/byte_sink.h"
#include "export/document_encoder.h"
#include "export/format_writers.h"

namespace quorvel::exports {

namespace {

constexpr char kLineEnd[] = "\r\n";

// A DIF string value: quoted, its quotes doubled; a line break would end the
// value's line, so line breaks and other control characters become blanks. A
// tab is no separator in DIF and stays, so the value comes back as it was.
// Appended to out, with `bytes` as room for the encoded text.
void appendDifString(DocumentEncoder& encoder, std::string_view text, std::string& bytes,
                     std::string& out) {
    bytes.clear();
    encoder.append(text, bytes);
    out += '"';
    for (char c : bytes) {
        if (c == '"') {
            out += "\"\"";
        } else if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 0x7F) {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

class DifWriter : public DocumentWriter {
  public:
    DifWriter(std::ostream& out, int windowsCodePage) : sink_(out), encoder_(windowsCodePage) {}

    void begin(const std::vector<ExportColumn>& columns, const DocumentHeading& heading) override {
        columns_ = columns;
        std::string title;
        appendDifString(encoder_, heading.title, bytes_, title);
        header("TABLE", 1, title);
        header("VECTORS", columns.size(), "\"\"");
        header("TUPLES", heading.recordCount + 1, "\"\"");
        header("DATA", 0, "\"\"");
        startRow();
        for (const ExportColumn& column : columns) {
            stringValue(column.title);
        }
    }

    void writeRecord(const ExportRecord& record) override {
        startRow();
        for (std::size_t i = 0; i < record.size(); ++i) {
            const ExportCell& cell = record[i];
            // A null number takes the string branch and becomes an empty string, which keeps it
            // apart from 0. The record may not have more cells than begin had columns.
            if (!cell.null && columns_[i].kind == ValueKind::number) {
                // A number takes two lines, such as "0,12.5" and then "V", the mark of a valid
                // value.
                sink_.write("0,");
                sink_.write(cell.text);
                sink_.write(kLineEnd);
                sink_.write("V");
                sink_.write(kLineEnd);
            } else {
                stringValue(cell.null ? std::string_view() : std::string_view(cell.text));
            }
        }
    }

    void finish() override {
        sink_.write("-1,0");
        sink_.write(kLineEnd);
        sink_.write("EOD");
        sink_.write(kLineEnd);
        sink_.flush();
    }

  private:
    void header(const char* topic, std::uint64_t number, const std::string& value) {
        sink_.write(topic);
        sink_.write(kLineEnd);
        sink_.write("0," + std::to_string(number));
        sink_.write(kLineEnd);
        sink_.write(value);
        sink_.write(kLineEnd);
    }
    void startRow() {
        sink_.write("-1,0");
        sink_.write(kLineEnd);
        sink_.write("BOT");
        sink_.write(kLineEnd);
    }
    void stringValue(std::string_view text) {
        value_.assign("1,0");
        value_ += kLineEnd;
        appendDifString(encoder_, text, bytes_, value_);
        value_ += kLineEnd;
        sink_.write(value_);
    }

    ByteSink sink_;
    DocumentEncoder encoder_;
    // Reused for every value, so that writing one allocates nothing.
    std::string bytes_;
    std::string value_;
    std::vector<ExportColumn> columns_;
};

}  // namespace

std::unique_ptr<DocumentWriter> makeDifWriter(std::ostream& out, int windowsCodePage) {
    return std::make_unique<DifWriter>(out, windowsCodePage);
}

}  // namespace quorvel::exports
