#include <gtest/gtest.h>

#include <string>

#include "engine/filter/expr_functions.h"
#include "filter_test_support.h"

namespace quorvel::engine::testing {
namespace {

struct ValueCase {
    const char* expression;
    std::string value;  // describe() of the value, or the failure
    // Counts from 1. The cases use record 2 for a blank ASSIGNED and DUE, and record 3 for a blank
    // DONE.
    int record = 1;
};

// GoogleTest finds this by argument lookup and uses it to name a failing case; otherwise it would
// print the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.expression << " @" << c.record;
}

class FunctionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FunctionValues, ComputeTheExpectedValue) {
    FakeTable table = makeIssueTable();
    EXPECT_EQ(valueOf(table, GetParam().expression, GetParam().record), GetParam().value);
}

// Positions count from 1, and a start of 0 acts like 1. A SUBSTR length of 0 means the rest of the
// text, while LEFT and RIGHT with 0 give nothing. The last two STRTRAN arguments are the first
// occurrence to replace and how many: in 'a-b-c' with 2, 1 only the second dash changes, giving
// a-b+c. UPPER and LOWER leave accented letters alone; the ANSI forms convert them.
INSTANTIATE_TEST_SUITE_P(
    Text, FunctionValues,
    ::testing::Values(
        ValueCase{"UPPER(PRODUCT)", "S:EDITOR"}, ValueCase{"LOWER('AbC')", "S:abc"},
        // A blank field gives blanks as long as the field.
        ValueCase{"UPPER(ASSIGNED)", "S:        ", 2},
        ValueCase{"LOWER(ASSIGNED)", "S:        ", 2},
        ValueCase{"UPPER('\xe9t\xe9')", "S:\xe9T\xe9"},
        ValueCase{"ANSIUPPER('\xe9t\xe9')", "S:\xc9T\xc9"},
        ValueCase{"ANSILOWER('\xc9T\xc9')", "S:\xe9t\xe9"},
        ValueCase{"SUBSTR('abcdef', 2, 3)", "S:bcd"}, ValueCase{"SUBSTRING('abcdef', 3)", "S:cdef"},
        ValueCase{"SUBSTR('abcdef', 3, 0)", "S:cdef"}, ValueCase{"SUBSTR('abc', 0, 2)", "S:ab"},
        ValueCase{"SUBSTR('abc', 5)", "S:"}, ValueCase{"SUBSTR(PRODUCT, 1, 3)", "S:Edi"},
        ValueCase{"STUFF('abcdef', 2, 3, 'XY')", "S:aXYef"},
        ValueCase{"STUFF('abc', 2, 0)", "S:abc"}, ValueCase{"STUFF('abc', 2, 9)", "S:a"},
        ValueCase{"STUFF('abc', 0, 1, 'X')", "S:Xabc"},
        ValueCase{"STUFF('abc', 9, 1, 'X')", "S:abcX"},
        ValueCase{"STRTRAN('a-b-c', '-', '+', 2, 1)", "S:a-b+c"},
        ValueCase{"STRTRAN('a-b-c-d', '-', '+', 2)", "S:a-b+c+d"},
        ValueCase{"STRTRAN('a-b-c', '-')", "S:abc"}, ValueCase{"STRTRAN('abc', 'z', 'y')", "S:abc"},
        ValueCase{"STRTRAN('abc', '', 'y')", "S:abc"},
        // A replacement holding the search text is put in once per
        // occurrence; the search goes on after it.
        ValueCase{"STRTRAN('aXa', 'a', 'aa')", "S:aaXaa"},
        ValueCase{"STRTRAN('aaa', 'aa', 'b')", "S:ba"}, ValueCase{"ALLTRIM('  ab  ')", "S:ab"},
        ValueCase{"TRIM('  ab  ')", "S:  ab"}, ValueCase{"RTRIM('ab  ')", "S:ab"},
        ValueCase{"TRIMRIGHT('ab  ')", "S:ab"}, ValueCase{"LTRIM('  ab ')", "S:ab "},
        ValueCase{"TRIMLEFT('  ab')", "S:ab"}, ValueCase{"ALLTRIM(ASSIGNED)", "S:", 2},
        ValueCase{"LEFT('abc', 2)", "S:ab"}, ValueCase{"LEFT('abc', 0)", "S:"},
        ValueCase{"RIGHT('abc', 5)", "S:abc"}, ValueCase{"RIGHT('abc', 0)", "S:"},
        ValueCase{"RIGHT('abc', 2)", "S:bc"}, ValueCase{"SPACE(3)", "S:   "},
        ValueCase{"SPACE(-1)", "S:"}));

// The width is exact, so longer text is cut: PADR('abcdef', 3) gives abc. PADC puts the odd
// character on the right: 'ab' to 5 needs three, one before and two after. Only the first
// character of the pad text is used. Going through STR first keeps the decimals that a number
// field loses when padded directly.
INSTANTIATE_TEST_SUITE_P(
    Padding, FunctionValues,
    ::testing::Values(ValueCase{"PADC('ab', 5, '*')", "S:*ab**"},
                      ValueCase{"PADR('abcdef', 3)", "S:abc"},
                      ValueCase{"PADL('ab', 4, 'xy')", "S:xxab"},
                      ValueCase{"PADR('ab', 4)", "S:ab  "},
                      // An empty pad text pads with blanks.
                      ValueCase{"PADR('ab', 4, '')", "S:ab  "}, ValueCase{"PADL('ab', -2)", "S:"},
                      ValueCase{"PADL(PRICE, 5)", "S:   13"},  // a field: whole number
                      ValueCase{"PADL(STR(PRICE, 8, 2), 9)", "S:    12.50"},
                      ValueCase{"PADR(DUE, 12)", "S:31/12/2009  "},
                      ValueCase{"PADR(ASSIGNED, 3, '.')", "S:   ", 2},
                      ValueCase{"PADR(DONE, 6, '.')", "S:True.."}));

// STR without decimals rounds, so 2.5 gives 3, while STRZERO drops the fraction, so 7.9 gives 7 in
// its default width of 10. STRZERO puts zeros even before the sign, 00-7, and never cuts a longer
// number. VAL reads the leading number and ignores what follows. On a blank field STR gives empty
// text but VAL fails.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FunctionValues,
    ::testing::Values(
        ValueCase{"STR(QTY)", "S:3"}, ValueCase{"STR(QTY, 5)", "S:    3"},
        ValueCase{"STR(PRICE, 8, 3)", "S:  12.500"}, ValueCase{"STR(2.5)", "S:3"},
        ValueCase{"STR(-7, 4, 1)", "S:-7.0"}, ValueCase{"STR(ASSIGNED)", "S:", 2},
        ValueCase{"STR(STR(PRICE, 6, 1))", "S:    13"},  // width 6 and no decimals
        ValueCase{"STR('abc')", "EConvertError: 'abc' is not a valid floating point value"},
        ValueCase{"VAL(' 12.5kg')", "F:12.5"}, ValueCase{"VAL('kg')", "F:0"},
        ValueCase{"VAL('-3.')", "F:-3"}, ValueCase{"VAL('1.2.3')", "F:1.2"},
        ValueCase{"VAL(ASSIGNED)",
                  "EConvertError: Could not convert variant of type (Null) into type (String)", 2},
        ValueCase{"STRZERO(7, 3)", "S:007"}, ValueCase{"STRZERO(-7, 4)", "S:00-7"},
        ValueCase{"STRZERO(12345, 3)", "S:12345"}, ValueCase{"STRZERO(7.9)", "S:0000000007"},
        ValueCase{"STRZERO(7, 3, 1)", "Empty"}));

// A date is a count of days, so fractions added to it are times: 0.75 is 18 hours, 1 / 1440 one
// minute and 30 / 86400 thirty seconds. DTOS and DTTOS turn a blank date into 8 and 14 blanks,
// which keeps the text length constant, whereas YEAR fails on it. Text is read in the
// day/month/year format.
INSTANTIATE_TEST_SUITE_P(
    Dates, FunctionValues,
    ::testing::Values(
        ValueCase{"DTOS(DUE)", "S:20091231"}, ValueCase{"DTOS(DUE)", "S:        ", 2},
        ValueCase{"DTOS('20091231')", "S:        "}, ValueCase{"DTTOS(DUE)", "S:20091231000000"},
        ValueCase{"DTTOS(DUE + 0.5)", "S:20091231120000"},
        ValueCase{"DTTOS(DUE)", "S:              ", 2}, ValueCase{"YEAR(DUE)", "I:2009"},
        ValueCase{"MONTH(DUE)", "I:12"}, ValueCase{"DAY(DUE)", "I:31"},
        ValueCase{"HOUR(DUE + 0.75)", "I:18"}, ValueCase{"MINUTE(DUE + 0.5 + 1 / 1440)", "I:1"},
        ValueCase{"SECOND(DUE + 30 / 86400)", "I:30"}, ValueCase{"DATE(DUE)", "I:40178"},
        ValueCase{"TIME(DUE + 0.25)", "F:0.25"}, ValueCase{"YEAR('31/12/2009')", "I:2009"},
        ValueCase{"YEAR(DUE)",
                  "EConvertError: Could not convert variant of type (Null) into type (Date)", 2},
        ValueCase{"GETDATE('31/12/2009')", "D:40178"},
        ValueCase{"GETDATE('someday')", "EConvertError: 'someday' is not a valid date"}));

// VAL(ASSIGNED) would fail on record 2, so getting "y" there proves that the branch was skipped. A
// missing third argument is likewise noticed only when the condition is false; its index, 2,
// counts from 0. A Null condition is an error, not false.
INSTANTIATE_TEST_SUITE_P(
    Conditional, FunctionValues,
    ::testing::Values(ValueCase{"IF(DONE, 'y', 'n')", "S:y"},
                      ValueCase{"IIF(DONE, 'y', 'n')", "S:n", 2},
                      // The branch not taken is not computed.
                      ValueCase{"IIF(.T., 'y', VAL(ASSIGNED))", "S:y", 2},
                      ValueCase{"IIF(.F., 'a')", "EListError: List index out of bounds (2)"},
                      ValueCase{"IIF(DONE, 'y', 'n')",
                                "EConvertError: Could not convert variant of type (Null) into "
                                "type (Boolean)",
                                3}));

// The result sorts the opposite way. Each byte is taken from 256, so 'a' (0x61) becomes 0x9f and
// 'b' (0x62) becomes 0x9e; numbers change sign and logical values flip. A blank date gives
// 5231808, above the 2776611 of the real one, so blanks move from first to last.
INSTANTIATE_TEST_SUITE_P(
    Descend, FunctionValues,
    ::testing::Values(ValueCase{"DESCEND('ab')", "S:\x9f\x9e"}, ValueCase{"DESCEND(QTY)", "I:-3"},
                      ValueCase{"DESCEND(PRICE)", "F:-12.5"},
                      ValueCase{"DESCEND(DUE)", "I:2776611"}, ValueCase{"DESCEND(DONE)", "B:False"},
                      ValueCase{"DESCEND(DUE)", "I:5231808", 2},
                      ValueCase{"DESCEND(ASSIGNED)", "S:", 2}, ValueCase{"DESCEND(QTY)", "I:0", 4},
                      ValueCase{"DESCEND(DONE)", "B:False", 3},
                      ValueCase{"DESCEND(NULL)",
                                "Exception: Field type for DESCEND() not avaliable!"},
                      ValueCase{"DESCEND(IIF(.T., SUM(QTY), 0))",
                                "Exception: Non supported argument type in DESCEND() function!"}));

// SUBSTR, STUFF and STRTRAN check the count themselves, and SUBSTRING reports under the name
// SUBSTR. LEFT and PADR fail only on reaching for the missing argument, whose index counts from 0.
// An aggregate nested in IIF gives Empty, but COUNT(*) standing alone is refused.
INSTANTIATE_TEST_SUITE_P(
    ArgumentCounts, FunctionValues,
    ::testing::Values(
        ValueCase{
            "SUBSTR(PRODUCT)",
            "Exception: TDbfExprParser.Execute: Incorrect number of arguments in SUBSTR call."},
        ValueCase{
            "SUBSTRING(PRODUCT, 1, 2, 3)",
            "Exception: TDbfExprParser.Execute: Incorrect number of arguments in SUBSTR call."},
        ValueCase{
            "STUFF(PRODUCT, 1)",
            "Exception: TDbfExprParser.Execute: Incorrect number of arguments in STUFF call."},
        ValueCase{"STRTRAN(PRODUCT)",
                  "Exception: TDbfExprParser.Execute: Incorrect number of arguments in STRTRAN "
                  "call."},
        ValueCase{"LEFT('abc')", "EListError: List index out of bounds (1)"},
        ValueCase{"PADR('abc')", "EListError: List index out of bounds (1)"},
        ValueCase{"IIF(.T., SUM(QTY), 0)", "Empty"}, ValueCase{"IIF(.T., COUNT(*), 0)", "Empty"},
        ValueCase{"UPPER()", "EDatabaseError: Type mismatch in expression"},
        ValueCase{"count( * )", "EDatabaseError: Aggregate expressions not allowed in filters"},
        ValueCase{"COUNT(*", "EDatabaseError: ')' expected but nothing found"}));

TEST(FunctionFilters, MatchTheExpectedRecords) {
    struct Case {
        const char* filter;
        // Numbers of the passing records, counted from 1 and in table order.
        std::vector<int> records;
    };
    // UPPER(ASSIGNED)='' finds nothing because a blank field becomes eight blanks, which don't
    // equal empty text. The IS NOT NULL test must come before YEAR(DUE), which fails on a blank
    // date; AND then never reaches it for such records.
    const Case cases[] = {
        {"UPPER(PRODUCT)='EDITOR'", {1, 2}},
        {"UPPER(ASSIGNED)=''", {}},
        {"SUBSTR(PRODUCT, 1, 3)='Edi'", {1, 3, 4}},
        {"DTOS(DUE)='20091231'", {1}},
        {"DTOS(DUE) < '20000101'", {2, 5, 6}},  // blanks sort first
        {"DUE IS NOT NULL AND YEAR(DUE) = 2009", {1, 4}},
        {"upper (status) = 'OPEN'", {1, 4, 6}},  // a blank before "(" still makes a call
        {"UPPER(STATUS, SUM(QTY)) = 'OPEN'", {1, 4, 6}},
        {"IIF(DONE IS NULL, 'none', 'some') = 'none'", {3, 6}},
        // Reversed byte order, but a beginning still sorts first.
        {"DESCEND(PRODUCT) < DESCEND('Edi')", {2, 5, 6}},
        {"GETDATE() > DUE", {1, 2, 3, 4, 5, 6}},  // a blank date is Null, below all
    };
    for (const Case& c : cases) {
        FakeTable table = makeIssueTable();
        EXPECT_EQ(passingRecords(table, c.filter), c.records) << c.filter;
    }
}

TEST(FunctionFilters, GetDateWithoutArgumentIsTheCompileTime) {
    FakeTable table = makeIssueTable();
    // The clock is read on both sides of Prepare, so the value can be held between two limits
    // instead of being compared with an exact time.
    const double before = currentDateTime();
    TDbfExprParser parser(table);
    parser.Prepare("GETDATE() IS NULL", 0);
    const double after = currentDateTime();
    // IS NULL is the root of the tree and the GETDATE call its left child.
    const TDBFExprNode* call = parser.Root()->left;
    EXPECT_EQ(call->scope, ExprScope::Constant);
    EXPECT_EQ(call->dataType, FieldType::ftDateTime);
    ExprEvaluator evaluator(table.recordBytes(), true, 0, "dd/MM/yyyy");
    const ExprValue first = evaluator.evaluate(*parser.Root()->left);
    ASSERT_EQ(first.kind(), ValueKind::DateTime);
    EXPECT_GE(first.floatValue(), before);
    EXPECT_LE(first.floatValue(), after);
    // Evaluating again gives the same moment, since the time was fixed at compile time; a filter
    // thus compares its records with one single time.
    EXPECT_EQ(evaluator.evaluate(*parser.Root()->left).floatValue(), first.floatValue());
}

TEST(FunctionFilters, CallTypesFollowTheFunction) {
    FakeTable table = makeIssueTable();
    struct Case {
        const char* call;
        FieldType type;
        ExprScope scope;
    };
    // The compiled type need not match the value: VAL is typed as text although it computes a
    // floating point number. IIF(.T., QTY, 1) counts as Constant although it names a field.
    const Case cases[] = {
        {"YEAR(DUE)", FieldType::ftInteger, ExprScope::Record},
        {"DATE(DUE)", FieldType::ftDate, ExprScope::Record},
        {"TIME(DUE)", FieldType::ftTime, ExprScope::Record},
        {"VAL('1')", FieldType::ftString, ExprScope::Constant},
        {"STR(QTY)", FieldType::ftString, ExprScope::Record},
        {"IIF(.T., QTY, 1)", FieldType::ftString, ExprScope::Constant},
    };
    for (const Case& c : cases) {
        TDbfExprParser parser(table);
        // Wrapping the call in an IS NULL test makes it the left child of the root, where its type
        // and scope can be read.
        parser.Prepare(std::string("(") + c.call + ") IS NULL", 0);
        EXPECT_EQ(parser.Root()->left->dataType, c.type) << c.call;
        EXPECT_EQ(parser.Root()->left->scope, c.scope) << c.call;
    }
}

TEST(FunctionFilters, HugeWidthsAreBounded) {
    FakeTable table = makeIssueTable();
    const std::string value = valueOf(table, "SPACE(2000000000)");
    // The 2 is for the "S:" in front of the value.
    EXPECT_EQ(value.size(), 2 + static_cast<size_t>(kMaxFunctionTextLength));
    // 1e300 fits no integer type, so the width has to be limited before it is converted.
    EXPECT_EQ(valueOf(table, "PADR('a', 1e300)").size(),
              2 + static_cast<size_t>(kMaxFunctionTextLength));
}

// Text joined with "+" is cut where the functions cut theirs, keeping its
// beginning; below that length nothing is lost.
TEST(FunctionFilters, JoinedTextIsBoundedLikeFunctionResults) {
    FakeTable table = makeIssueTable();
    const auto max = static_cast<size_t>(kMaxFunctionTextLength);
    // Joins 200 pieces of 65535 blanks, about 13 million characters, yet the result must stop at
    // the limit.
    std::string joined = "SPACE(65535)";
    for (int i = 0; i < 199; ++i) {
        joined += "+SPACE(65535)";
    }
    EXPECT_EQ(valueOf(table, joined), "S:" + std::string(max, ' '));
    // The cut falls at the end: "ab" stays, followed by limit minus 2 blanks, and "cd" is lost.
    EXPECT_EQ(valueOf(table, "'ab'+SPACE(65534)+'cd'"), "S:ab" + std::string(max - 2, ' '));
    // With a limit of 65535, the 65534 blanks leave room for one more character, so only the "x"
    // of "xyz" fits.
    EXPECT_EQ(valueOf(table, "SPACE(65534)+'xyz'"), "S:" + std::string(max - 1, ' ') + "x");
    EXPECT_EQ(valueOf(table, "'ab'+'cd'"), "S:abcd");
    EXPECT_EQ(valueOf(table, "PRODUCT+'-'+STATUS"), "S:Editor-Open");
}

}  // namespace
}  // namespace quorvel::engine::testing
