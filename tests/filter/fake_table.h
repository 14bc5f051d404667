/*
 * Keeps records in memory as fixed-width bytes and serves them through the ExprHost interface, so
 * filters can be compiled and evaluated without a file. The constructor lays out the fields,
 * addRow encodes values at their offsets, and setCurrent picks the record that recordBytes
 * returns. Field lookup, date format and trimming come from the same object, so set them before
 * compiling or evaluating whatever depends on them.
 */
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/expr_host.h"
#include "engine/field_codec.h"
#include "engine/field_type.h"

namespace quorvel::engine::testing {

// A few records of C, D, N and L fields in memory, in the table's record
// layout, standing in for a table while a filter is compiled and evaluated.
class FakeTable : public ExprHost {
  public:
    // An empty text or optional is stored as a blank field.
    struct Row {
        std::string product, status, assigned, subject;
        std::optional<DbfDate> due;
        std::optional<int64_t> qty;
        std::optional<double> price;
        std::optional<bool> done;
    };

    // The order fixes the field numbers that addRow uses, and each offset is the sum of the
    // lengths before it: PRODUCT starts at 1, STATUS at 11, ASSIGNED at 19, and the record ends up
    // 81 bytes long.
    FakeTable() {
        add("PRODUCT", 'C', 10, 0, FieldType::ftString);
        add("STATUS", 'C', 8, 0, FieldType::ftString);
        add("ASSIGNED", 'C', 8, 0, FieldType::ftString);
        add("SUBJECT", 'C', 20, 0, FieldType::ftString);
        add("DUE", 'D', 8, 0, FieldType::ftDate);
        add("QTY", 'N', 5, 0, FieldType::ftInteger);
        add("PRICE", 'N', 7, 2, FieldType::ftFloat);
        add("DONE", 'L', 1, 0, FieldType::ftBoolean);
        add("NOTES", 'M', 10, 0, FieldType::ftMemo);
        // A field whose name is also an operator word.
        add("AND", 'C', 3, 0, FieldType::ftString);
    }

    // Field numbers and lengths repeat those of the constructor and must change with them. NOTES,
    // number 8, is skipped and stays blank; AND gets the first three characters of the product, so
    // "Editor" gives "Edi".
    void addRow(const Row& row) {
        std::vector<unsigned char> bytes(static_cast<size_t>(recordLength_), ' ');
        auto at = [&](int i) { return bytes.data() + fields_[static_cast<size_t>(i)].offset; };
        auto text = [](const std::string& s) {
            return s.empty() ? std::nullopt : std::optional<std::string_view>(s);
        };
        encodeCharField(at(0), 10, text(row.product));
        encodeCharField(at(1), 8, text(row.status));
        encodeCharField(at(2), 8, text(row.assigned));
        encodeCharField(at(3), 20, text(row.subject));
        encodeDateField(at(4), row.due);
        encodeIntegerField(at(5), 5, row.qty);
        encodeFloatField(at(6), 7, 2, row.price);
        encodeLogicalField(at(7), row.done);
        encodeCharField(at(9), 3, text(row.product.substr(0, 3)));
        records_.push_back(std::move(bytes));
    }

    // Counts from 0 and isn't checked here; recordBytes returns null for an index outside the
    // records.
    void setCurrent(int index) { current_ = index; }
    int recordCount() const { return static_cast<int>(records_.size()); }
    void setDateFormat(std::string format) { dateFormat_ = std::move(format); }
    void setTrim(bool trim) { trim_ = trim; }

    // Only the searched name is upper-cased, so field names must be stored in capitals: "due"
    // finds DUE. The pointer stays good for the table's life, as fields are added only in the
    // constructor.
    const ExprField* findField(std::string_view name) const override {
        for (const ExprField& f : fields_) {
            if (f.name.size() != name.size())
                continue;
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i) {
                same = std::toupper(static_cast<unsigned char>(name[i])) ==
                       static_cast<unsigned char>(f.name[i]);
            }
            if (same)
                return &f;
        }
        return nullptr;
    }
    std::string componentName() const override { return "maindb"; }
    const unsigned char* recordBytes() const override {
        if (current_ < 0 || current_ >= recordCount())
            return nullptr;
        return records_[static_cast<size_t>(current_)].data();
    }
    bool trimCType() const override { return trim_; }
    std::string shortDateFormat() const override { return dateFormat_; }

  private:
    void add(const char* name, char letter, int length, int decimals, FieldType type) {
        ExprField f;
        f.index = static_cast<int>(fields_.size());
        f.name = name;
        f.letter = letter;
        f.offset = recordLength_;
        f.length = length;
        f.decimals = decimals;
        f.dataType = type;
        f.size = length;
        fields_.push_back(f);
        recordLength_ += length;
    }

    std::vector<ExprField> fields_;
    // Starts at 1 because byte 0 of a dbf record is the deletion mark, left blank here.
    int recordLength_ = 1;
    std::vector<std::vector<unsigned char>> records_;
    int current_ = 0;
    std::string dateFormat_ = "dd/MM/yyyy";
    bool trim_ = true;
};

}  // namespace quorvel::engine::testing
