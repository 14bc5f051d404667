// Filters that are decided on a record's bytes (equality, IN and LIKE of
// character fields, through the case changes, joined by AND, OR and NOT) must
// give exactly the answer of evaluating their tree, whatever the bytes hold:
// padding, a NUL and what follows it, a "*" that makes a prefix, letters of
// either case.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/filter/expr_evaluator.h"
#include "engine/filter/expr_like.h"
#include "engine/filter/expr_parser.h"
#include "engine/filter_expression.h"

namespace quorvel::engine::testing {
namespace {

// Records of two character fields given byte for byte: NAME (10 bytes, as
// wide fields are) and CODE (4 bytes, narrower than a machine word).
class ByteRecords : public ExprHost {
  public:
    static constexpr int kNameWidth = 10;
    static constexpr int kCodeWidth = 4;

    ByteRecords() {
        addField("NAME", 1, kNameWidth);
        addField("CODE", 1 + kNameWidth, kCodeWidth);
    }

    // NAME holds the bytes (padded with blanks), CODE their first four.
    void add(std::string_view name) {
        std::string record(1 + kNameWidth + kCodeWidth, ' ');
        record.replace(1, name.size(), name);
        record.replace(1 + kNameWidth, kCodeWidth, record, 1, kCodeWidth);
        records_.push_back(record);
    }

    int count() const { return static_cast<int>(records_.size()); }
    void setCurrent(int index) { current_ = index; }
    void setTrim(bool trim) { trim_ = trim; }

    const ExprField* findField(std::string_view name) const override {
        for (const ExprField& f : fields_) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }
    std::string componentName() const override { return "bytes"; }
    const unsigned char* recordBytes() const override {
        return reinterpret_cast<const unsigned char*>(
            records_[static_cast<size_t>(current_)].data());
    }
    bool trimCType() const override { return trim_; }
    std::string shortDateFormat() const override { return "dd/MM/yyyy"; }

  private:
    void addField(const char* name, int offset, int length) {
        ExprField f;
        f.index = static_cast<int>(fields_.size());
        f.name = name;
        f.offset = offset;
        f.length = length;
        f.dataType = FieldType::ftString;
        f.size = length;
        fields_.push_back(f);
    }

    std::vector<ExprField> fields_;
    std::vector<std::string> records_;
    int current_ = 0;
    bool trim_ = true;
};

ByteRecords trickyRecords() {
    using namespace std::string_literals;
    ByteRecords records;
    for (const std::string& name : {
             "Editor"s,
             "Editor\0xyz"s,
             "Editor  \0x"s,
             "Edi*"s,
             "Editor*"s,
             "Editors*"s,
             "*"s,
             ""s,
             "\0Editor"s,
             "editor"s,
             "EDITOR"s,
             " Editor"s,
             "Editor 2"s,
             "Editorial"s,
             "Edito"s,
             "Ed*tor"s,
             "Edit*"s,
             "EditorXYZW"s,
             "E"s,
             "\xe9"
             "dit\xc9"s,
             "\xc9"
             "DIT\xc9"s,
             "Open"s,
             "Reopened"s,
             "Rejected"s,
             "Op\0en"s,
             "crash here"s,
             "a crash\0cr"s,
             "\0 crash"s,
             "ab\0crash"s,
             "Crash"s,
             "  crash"s,
             "xcrascrash"s,
         }) {
        records.add(name);
    }
    return records;
}

// Every filter is written for the field F, which runs as NAME and as CODE.
const char* const kFilters[] = {
    "F='Editor'",
    "'Editor'=F",
    "F='Edi'",
    "F='E'",
    "F='Edi*'",
    "F='editor'",
    "F='Editor '",
    "F=''",
    "F='Ed*tor'",
    "F='EditorXYZW'",
    "F='EditorXYZWV'",
    "F='*'",
    "F='Edit'",
    "F='Op'",
    "F IN ('Open','Reopened','Editor')",
    "F IN ('Edi*','x')",
    "F IN ('Edit','Open','')",
    "UPPER(F)='EDITOR'",
    "'EDIT'=UPPER(F)",
    "LOWER(F)='editor'",
    "ANSIUPPER(F)='\xc9"
    "DIT\xc9'",
    "ANSILOWER(F)='\xe9"
    "dit\xe9'",
    "UPPER(F)='          '",
    "UPPER(F) IN ('EDITOR','OPEN')",
    "F LIKE '%crash%'",
    "F LIKE 'Edi%'",
    "F LIKE '%or'",
    "F LIKE '%'",
    "F LIKE '%%'",
    "F LIKE '%r_s%'",
    "F LIKE '% crash%'",
    "F LIKE 'Editor'",
    "F LIKE '%di%or%'",
    "F LIKE '%crash'",
    "UPPER(F) LIKE '%CRASH%'",
    "UPPER(F) LIKE '%'",
    "F LIKE ''",
    "F='Editor' and not F='Edit'",
    "F='Open' or F LIKE '%crash%'",
    "not (F IN ('Open','Rejected') or F='Editor')",
    "F='Open' or F='Editor' or F LIKE '%crash%' and not F='x'",
    "F='Edit*' and F='Editor'",
    "'Edi'=F and F='Edi*' and UPPER(F)='EDI'",
    "F LIKE 'E%' and F LIKE '%di%' and (F='E' or F='Edi*' or F='Edito')",
};

const unsigned kOptionSets[] = {0, foCaseInsensitive, foNoPartialCompare,
                                foCaseInsensitive | foNoPartialCompare};

std::string forField(std::string filter, const char* field) {
    for (size_t at = 0; (at = filter.find("F", at)) != std::string::npos;) {
        const bool word =
            (at == 0 || filter[at - 1] == '(' || filter[at - 1] == ' ' || filter[at - 1] == '=') &&
            (at + 1 == filter.size() || filter[at + 1] == '=' || filter[at + 1] == ')' ||
             filter[at + 1] == ' ');
        if (word) {
            filter.replace(at, 1, field);
            at += std::string_view(field).size();
        } else {
            ++at;
        }
    }
    return filter;
}

TEST(FilterOnRecordBytes, AnswersAsTheEvaluatedTreeOnEveryRecord) {
    ByteRecords records = trickyRecords();
    for (const bool trim : {true, false}) {
        records.setTrim(trim);
        for (const unsigned options : kOptionSets) {
            for (const char* pattern : kFilters) {
                for (const char* field : {"NAME", "CODE"}) {
                    const std::string filter = forField(pattern, field);
                    TDbfExprParser parser(records);
                    records.setCurrent(0);
                    parser.Prepare(filter, options);
                    ASSERT_NE(parser.Root(), nullptr) << filter;
                    for (int i = 0; i < records.count(); ++i) {
                        records.setCurrent(i);
                        ExprEvaluator tree(records.recordBytes(), trim, options, "dd/MM/yyyy");
                        const ExprValue value = tree.evaluate(*parser.Root());
                        const bool expected =
                            value.kind() == ValueKind::Boolean && value.boolValue();
                        ASSERT_EQ(parser.EvaluateAsBoolean(), expected)
                            << filter << " on record " << i + 1 << ", options " << options
                            << (trim ? ", trimmed" : ", not trimmed");
                        ASSERT_EQ(parser.PassesRecord(records.recordBytes(), trim), expected)
                            << filter << " on record " << i + 1;
                    }
                }
            }
        }
    }
}

// What the record test relies on for LIKE on padded bytes: where the match
// that LIKE finds ends.
TEST(FilterOnRecordBytes, LikeTellsWhereItsMatchEnds) {
    struct Case {
        const char* pattern;
        std::string_view value;
        size_t end;
    };
    constexpr size_t kNone = std::string_view::npos;
    const Case cases[] = {
        {"%crash%", "a crash here", 7},
        {"%crash%", "no match", kNone},
        {"%a%b%", "xaxbxaxb", 4},
        {"ab%", "abc", 2},
        {"%bc", "abc", 3},
        {"abc", "abc", 3},
        {"abc", "abcd", kNone},
        {"%", "anything", 0},
        {"%a_c%", "zzabcazc", 5},
        {"%aaaaaaaaab%", "aaaaaaaaaaab..", 12},
        {"%crash%", "", kNone},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LikePattern(c.pattern).matchEnd(c.value), c.end)
            << "'" << c.value << "' LIKE '" << c.pattern << "'";
    }
}

}  // namespace
}  // namespace quorvel::engine::testing
