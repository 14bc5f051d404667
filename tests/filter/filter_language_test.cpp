#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/filter/expr_scanner.h"
#include "filter_test_support.h"

namespace quorvel::engine::testing {
namespace {

struct PassCase {
    const char* filter;
    // Record numbers count from 1, while FakeTable::setCurrent takes positions from 0:
    // setCurrent(1) selects record 2. An empty list means that the filter compiles but selects
    // nothing.
    std::vector<int> records;
    unsigned options = 0;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PassCase. With it a failing case is reported by its filter text instead of a dump of bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.filter;
}

class FilterPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(FilterPasses, SelectsTheExpectedRecords) {
    FakeTable table = makeIssueTable();
    EXPECT_EQ(passingRecords(table, GetParam().filter, GetParam().options), GetParam().records);
}

// String equality is exact unless foCaseInsensitive is given: 'OPEN' selects record 4 alone, but
// 1, 4 and 6 with the option. Brackets allow a field to be named like a keyword, as in [AND], and
// a doubled quote inside a string stands for one quote.
INSTANTIATE_TEST_SUITE_P(
    Equality, FilterPasses,
    ::testing::Values(
        PassCase{"PRODUCT='START'", {}}, PassCase{"PRODUCT='Editor'", {1}},
        PassCase{"product='Editor' and status='Open'", {1}},
        PassCase{"PRODUCT='Editor' AND STATUS='Open'", {1}},
        PassCase{"PRODUCT='Editor' .AND. STATUS='Open'", {1}}, PassCase{"STATUS='OPEN'", {4}},
        PassCase{"STATUS='OPEN'", {1, 4, 6}, foCaseInsensitive}, PassCase{"PRODUCT='E'", {5}},
        PassCase{"'Viewer'=PRODUCT", {6}}, PassCase{"[PRODUCT] = 'Viewer' AND [AND] = 'Vie'", {6}},
        PassCase{"ASSIGNED='it''s'", {4}}, PassCase{"ASSIGNED=\"it's\"", {4}},
        PassCase{"STATUS='Open' /* note */", {1, 6}}, PassCase{"/* first */ STATUS='New'", {5}}));

// With a trailing '*' the texts are compared over the shorter length, so 'Edi*' also selects
// record 5, whose PRODUCT is just 'E'. The star works on either side of "=" and inside IN, but
// "<>" takes it as an ordinary character, which is why that case selects six records.
// foNoPartialCompare makes it ordinary for "=" too.
INSTANTIATE_TEST_SUITE_P(
    PartialCompare, FilterPasses,
    ::testing::Values(PassCase{"PRODUCT='Edi*'", {1, 3, 4, 5}},
                      PassCase{"'Edi*'=PRODUCT", {1, 3, 4, 5}},
                      PassCase{"PRODUCT='*'", {1, 2, 3, 4, 5, 6}},
                      PassCase{"PRODUCT<>'Edi*'", {1, 2, 3, 4, 5, 6}},
                      PassCase{"PRODUCT='Edi*'", {}, foNoPartialCompare},
                      PassCase{"PRODUCT='edi*'", {1, 2, 3, 4, 5}, foCaseInsensitive},
                      PassCase{"STATUS IN ('Op*')", {1, 6}}));

// A blank field reads as null, not as an empty text, so ASSIGNED='' selects nothing while IS NULL
// finds records 2 and 6. Null differs from a value and sorts below it: the blank records pass
// ASSIGNED<>'ADMIN', and record 4, with no QTY, passes QTY < 1.
INSTANTIATE_TEST_SUITE_P(
    NullAndEmpty, FilterPasses,
    ::testing::Values(PassCase{"ASSIGNED=''", {}}, PassCase{"ASSIGNED IS NULL", {2, 6}},
                      PassCase{"ASSIGNED IS NOT NULL", {1, 3, 4, 5}},
                      PassCase{"ASSIGNED<>'ADMIN'", {2, 3, 4, 6}}, PassCase{"QTY IS NULL", {4}},
                      PassCase{"NULL IS NULL", {1, 2, 3, 4, 5, 6}},
                      PassCase{"NOTES IS NULL", {1, 2, 3, 4, 5, 6}},
                      PassCase{"DUE IS NULL", {2, 6}}, PassCase{"QTY < 1", {3, 4, 5}}));

// NOT binds looser than "=", and AND tighter than OR. Without parentheses the 'Open' records 1 and
// 6 pass whatever their PRODUCT; with them only record 5 is left. A null DONE is neither true nor
// false, so records 3 and 6 appear in neither DONE = TRUE nor DONE = .F. The IN list puts VAL
// last, after a match for each record, to show that the search stops at the first match.
INSTANTIATE_TEST_SUITE_P(
    LogicAndPrecedence, FilterPasses,
    ::testing::Values(PassCase{"NOT STATUS='Open'", {2, 3, 4, 5}},
                      PassCase{"!(STATUS='Open')", {2, 3, 4, 5}},
                      PassCase{".NOT. STATUS='Open'", {2, 3, 4, 5}}, PassCase{"NOT TRUE", {}},
                      PassCase{"STATUS='Open' OR STATUS='New' AND PRODUCT='E'", {1, 5, 6}},
                      PassCase{"(STATUS='Open' OR STATUS='New') AND PRODUCT='E'", {5}},
                      PassCase{"STATUS='New' .OR. DONE IS NULL", {3, 5, 6}},
                      PassCase{"DONE", {1, 4}}, PassCase{"DONE = TRUE", {1, 4}},
                      PassCase{"DONE = .F.", {2, 5}},
                      // VAL of a blank ASSIGNED fails: AND and OR must not
                      // compute their right side once the result is known.
                      PassCase{"QTY = 3 AND VAL(ASSIGNED) = 0", {1}},
                      PassCase{"QTY <> 3 OR VAL(ASSIGNED) = 0", {1, 2, 3, 4, 5, 6}},
                      PassCase{"PRODUCT IN ('Editor', 'editor', 'Editor 2', 'Edi', 'E', 'Viewer', "
                               "VAL(ASSIGNED))",
                               {1, 2, 3, 4, 5, 6}}));

// Record 5 has no SUBJECT, and a null value fails even the pattern '%', which an empty text would
// match.
INSTANTIATE_TEST_SUITE_P(
    InAndLike, FilterPasses,
    ::testing::Values(PassCase{"STATUS IN ('Open', 'New')", {1, 5, 6}},
                      PassCase{"QTY IN (3, 10)", {1, 2, 6}}, PassCase{"SUBJECT LIKE 'Crash%'", {1}},
                      PassCase{"SUBJECT LIKE 'crash%'", {1, 6}, foCaseInsensitive},
                      // "%" runs may fall anywhere: both of these match.
                      PassCase{"SUBJECT LIKE '%c'", {2, 3}},
                      PassCase{"SUBJECT LIKE 'a%b%c'", {2, 3}},
                      PassCase{"SUBJECT LIKE '%crash%'", {6}}, PassCase{"SUBJECT LIKE '_cbc'", {2}},
                      PassCase{"SUBJECT LIKE 'ab%cd'", {}},
                      PassCase{"SUBJECT LIKE '%'", {1, 2, 3, 4, 6}},
                      PassCase{"NOTES LIKE '%x%'", {}}));

// Subtraction groups from the left: for QTY 3, (3 - 1) - 1 gives 1, whereas 3 - (1 - 1) would give
// 3. Dates count in days, so 1 December less 30 is 1 November. The IS NOT NULL test beside DUE <
// '01/01/2000' is needed because null sorts below any date and records 2 and 6 would pass as well.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndDates, FilterPasses,
    ::testing::Values(PassCase{"QTY > 2", {1, 2, 6}}, PassCase{"QTY = 10", {2, 6}},
                      PassCase{"PRICE = 12.5", {1, 6}}, PassCase{"PRICE >= 100", {3}},
                      PassCase{"QTY * 2 = 20", {2, 6}}, PassCase{"QTY / 4 = 2.5", {2, 6}},
                      PassCase{"QTY - 1 - 1 = 1", {1}}, PassCase{"2 + 3 * QTY = 11", {1}},
                      PassCase{"(2 + 3) * QTY = 15", {1}}, PassCase{"QTY > -1", {1, 2, 5, 6}},
                      PassCase{"PRODUCT + STATUS = 'EditorOpen'", {1}},
                      PassCase{"DUE = '31/12/2009'", {1}}, PassCase{"DUE = '20091231'", {1}},
                      PassCase{"DUE > '31/12/2009'", {3}},
                      PassCase{"DUE < '01/01/2000' AND DUE IS NOT NULL", {5}},
                      PassCase{"DUE + 1 = '01/01/2010'", {1}},
                      PassCase{"DUE - 30 = '01/11/2009'", {4}},
                      PassCase{"'31/12/2009' - DUE = 30", {4}}));

// The failure holds the exception's class name, a colon and its message, so changing either one
// breaks the case.
struct FailureCase {
    const char* filter;
    const char* failure;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.filter;
}

class FilterFailures : public ::testing::TestWithParam<FailureCase> {};

// Besides the message, each case checks that a failed Prepare leaves no half-built expression
// behind.
TEST_P(FilterFailures, RaiseTheExactMessage) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    EXPECT_EQ(failureOf([&] { parser.Prepare(GetParam().filter, 0); }), GetParam().failure);
    EXPECT_FALSE(parser.HasExpression());
}

// A comment ends at the first '*', which must be followed by '/'; any other '*' inside it is
// reported as a bad character. Text that runs out inside a comment is reported as an empty
// character. After IS only NULL or NOT NULL is accepted.
INSTANTIATE_TEST_SUITE_P(
    Scanner, FilterFailures,
    ::testing::Values(
        FailureCase{"PRODUCT='Bob", "EDatabaseError: Unterminated string constant"},
        FailureCase{"PRODUCT='Bob's'", "EDatabaseError: Filter expression incorrectly terminated"},
        FailureCase{"STATUS='OPEN' /* a*b */",
                    "EDatabaseError: Invalid filter expression character: '*'"},
        FailureCase{"STATUS='OPEN' /* note",
                    "EDatabaseError: Invalid filter expression character: ''"},
        FailureCase{"STATUS # 'x'", "EDatabaseError: Invalid filter expression character: '#'"},
        FailureCase{"[STATUS = 'x'", "EDatabaseError: Unterminated field name"},
        FailureCase{"STATUS IS NUL", "EDatabaseError: Invalid use of keyword"},
        FailureCase{"STATUS IS NOT 'x'", "EDatabaseError: Invalid use of keyword"},
        // A digit after an operand starts a number, never a hidden minus.
        FailureCase{"(QTY)5 = 1", "EDatabaseError: Filter expression incorrectly terminated"}));

// Comparisons do not chain: after STATUS = PRODUCT the second "=" is left over and counts as a
// wrong ending. NOT takes no second NOT directly, so the next one is looked up as a field. A lone
// text field, number expression or TRUE is refused as a whole filter, although a lone boolean
// field such as DONE is accepted. Unknown field names are reported in upper case.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FilterFailures,
    ::testing::Values(
        FailureCase{"STATUS IN ()", "EDatabaseError: IN predicate list may not be empty"},
        FailureCase{"STATUS IN 'OPEN'", "EDatabaseError: '(' expected but 'OPEN' found"},
        FailureCase{"(STATUS='OPEN'", "EDatabaseError: ')' expected but nothing found"},
        FailureCase{"STATUS IN ('A'", "EDatabaseError: ')' expected but nothing found"},
        FailureCase{"STATUS IN ('A' 'B')", "EDatabaseError: ')' or ',' expected but 'B' found"},
        FailureCase{"UPPER(STATUS QTY) = 'A'",
                    "EDatabaseError: ')' or ',' expected but 'QTY' found"},
        FailureCase{"STATUS =", "EDatabaseError: Expression expected but nothing found"},
        FailureCase{"STATUS = )", "EDatabaseError: Expression expected but ')' found"},
        FailureCase{"STATUS = PRODUCT = STATUS",
                    "EDatabaseError: Filter expression incorrectly terminated"},
        FailureCase{"STATUS='Open' XOR STATUS='New'",
                    "EDatabaseError: Filter expression incorrectly terminated"},
        FailureCase{"NOT NOT DONE", "EDatabaseError: maindb: Field 'NOT' not found"},
        FailureCase{"PRODUCT", "EDatabaseError: Incorrectly formed filter expression"},
        FailureCase{"TRUE", "EDatabaseError: Incorrectly formed filter expression"},
        FailureCase{"QTY + 1", "EDatabaseError: Incorrectly formed filter expression"},
        FailureCase{"FOO='x'", "EDatabaseError: maindb: Field 'FOO' not found"},
        FailureCase{"foo='x'", "EDatabaseError: maindb: Field 'FOO' not found"},
        FailureCase{"[no such]='x'", "EDatabaseError: maindb: Field 'NO SUCH' not found"}));

// These are refused whatever the record holds. Date subtraction depends on the side: '31/12/2009'
// - DUE is accepted elsewhere in these tests, while DUE - '01/12/2009' is a type mismatch. When an
// aggregate is mixed with a plain field, the mixing message must win over the general refusal of
// aggregates.
INSTANTIATE_TEST_SUITE_P(
    Types, FilterFailures,
    ::testing::Values(
        FailureCase{"NOTES = 'x'", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"'x' LIKE NOTES", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"NOTES IN ('x')", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"NOT NOTES", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"VAL(STATUS) + 1 = 2", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"DONE + 1 = 2", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"DUE - '01/12/2009' = 30", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"PRODUCT * STATUS = 'x'", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"UPPER() = 'x'", "EDatabaseError: Type mismatch in expression"},
        FailureCase{"COUNT(*) > 1", "EDatabaseError: Aggregate expressions not allowed in filters"},
        FailureCase{"SUM(QTY) > QTY",
                    "EDatabaseError: Operation cannot mix aggregate value with record-varying "
                    "value"},
        FailureCase{"SUM(QTY) > 1 AND QTY > 1",
                    "EDatabaseError: Operation cannot mix aggregate value with record-varying "
                    "value"}));

// These texts are well formed and fail only when Prepare evaluates them on the current record.
// DONE AND STATUS relies on record 1 having DONE true; a false left side would end the AND before
// STATUS is converted. The scanner keeps 1-2 as one literal, so it fails as a number and is not
// computed as a subtraction.
INSTANTIATE_TEST_SUITE_P(
    FirstEvaluation, FilterFailures,
    ::testing::Values(
        FailureCase{"QTY = 'abc'", "EConvertError: 'abc' is not a valid floating point value"},
        FailureCase{"QTY = 1-2", "EConvertError: '1-2' is not a valid floating point value"},
        FailureCase{"DONE AND STATUS",
                    "EConvertError: Could not convert variant of type (String) into type "
                    "(Boolean)"},
        FailureCase{"DUE = 'soon'", "EConvertError: 'soon' is not a valid date"},
        FailureCase{"QTY / 0 = 1", "Exception: Floating point division by zero"}));

// The third argument holds the parser options; leaving it out, as the other tests do, keeps the
// extended syntax on.
TEST(FilterPrepare, ArithmeticNeedsTheExtendedSyntax) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    EXPECT_EQ(failureOf([&] { parser.Prepare("QTY + 1 = 4", 0, 0); }),
              "EDatabaseError: Arithmetic in filter expressions not supported");
    // Without it a function name is only a field name.
    EXPECT_EQ(failureOf([&] { parser.Prepare("UPPER(STATUS) = 'x'", 0, 0); }),
              "EDatabaseError: maindb: Field 'UPPER' not found");
    // The table starts on record 1, where QTY is 3, so 3 + 1 = 4 holds.
    parser.Prepare("QTY + 1 = 4", 0, poExtendedSyntax);
    EXPECT_TRUE(parser.EvaluateAsBoolean());
}

// A real filter is compiled first, so the later checks prove that blank text clears it. Blank text
// is no error: the result is null, which counts as false.
TEST(FilterPrepare, BlankTextCompilesToNothing) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    parser.Prepare("STATUS='Open'", 0);
    ASSERT_TRUE(parser.HasExpression());
    for (const char* text : {"", "   \t\r\n", "/* only a comment */"}) {
        parser.Prepare(text, 0);
        EXPECT_FALSE(parser.HasExpression()) << text;
        EXPECT_TRUE(parser.Evaluate().isNull()) << text;
        EXPECT_FALSE(parser.EvaluateAsBoolean()) << text;
    }
}

// After a failed Prepare the parser must not go on filtering by the old text, so the earlier
// expression is gone and Evaluate gives null.
TEST(FilterPrepare, FailureDropsThePreviousExpression) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    parser.Prepare("STATUS='Open'", 0);
    EXPECT_THROW(parser.Prepare("STATUS=", 0), EDatabaseError);
    EXPECT_FALSE(parser.HasExpression());
    EXPECT_TRUE(parser.Evaluate().isNull());
}

TEST(FilterPrepare, EvaluatesOnceOnTheCurrentRecordOnly) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    // VAL of a blank field fails; record 1 has ASSIGNED, record 2 has not.
    table.setCurrent(1);
    EXPECT_THROW(parser.Prepare("VAL(ASSIGNED) = 0", 0), EConvertError);
    table.setCurrent(0);
    // Record 1 has ADMIN in ASSIGNED, and VAL of a text without digits is 0, so Prepare succeeds
    // and LastValue already holds the result. The same compiled expression then fails when record
    // 2 becomes current.
    parser.Prepare("VAL(ASSIGNED) = 0", 0);
    EXPECT_EQ(describe(parser.LastValue()), "B:True");
    table.setCurrent(1);
    EXPECT_THROW(parser.EvaluateAsBoolean(), EConvertError);
    // With no current record nothing is computed at compile time.
    table.setCurrent(-1);
    parser.Prepare("VAL(ASSIGNED) = 0", 0);
    EXPECT_TRUE(parser.LastValue().isNull());
}

// The caller owns the expression returned by makeFilterExpression. The expression reads the
// table's current record, so the table is declared first and outlives it.
TEST(FilterPrepare, WorksThroughTheTableInterface) {
    FakeTable table = makeIssueTable();
    std::unique_ptr<FilterExpression> filter = makeFilterExpression(table);
    EXPECT_FALSE(filter->HasExpression());
    filter->Prepare("UPPER(PRODUCT) = 'EDITOR'", 0);  // extended syntax is on
    EXPECT_TRUE(filter->HasExpression());
    std::vector<int> passing;
    for (int i = 0; i < table.recordCount(); ++i) {
        table.setCurrent(i);
        if (filter->EvaluateAsBoolean())
            passing.push_back(i + 1);
    }
    EXPECT_EQ(passing, (std::vector<int>{1, 2}));
}

// Both shapes have to hit the limit: deep parentheses and a long flat chain of OR, which has no
// parentheses at all. The 301 terms of the last filter must still compile; record 1 passes through
// the term QTY=3.
TEST(FilterPrepare, RefusesNestingBeyondItsLimitWithoutCrashing) {
    FakeTable table = makeIssueTable();
    TDbfExprParser parser(table);
    const std::string deep = std::string(5000, '(') + "QTY=3" + std::string(5000, ')');
    EXPECT_EQ(failureOf([&] { parser.Prepare(deep, 0); }),
              "EDatabaseError: Filter expression too complex");
    std::string chain = "QTY=0";
    for (int i = 0; i < 5000; ++i)
        chain += " OR QTY=0";
    EXPECT_EQ(failureOf([&] { parser.Prepare(chain, 0); }),
              "EDatabaseError: Filter expression too complex");
    std::string moderate = "QTY=0";
    for (int i = 0; i < 300; ++i)
        moderate += " OR QTY=" + std::to_string(i + 1);
    parser.Prepare(moderate, 0);
    EXPECT_TRUE(parser.EvaluateAsBoolean());
}

TEST(FilterScanner, ReadsTokensAsWritten) {
    struct Case {
        const char* text;
        TokenKind kind;
        const char* tokenText;
        const char* name;
    };
    // A literal's text has its outer quotes removed and doubled quotes reduced to one, while
    // tokenName is the form shown in error messages. Dotted words and "!" are turned into their
    // plain upper-case names, but tokenName keeps the spelling of the source. IS NULL and IS NOT
    // NULL are single tokens even with several blanks or tabs between the words. A leading dot
    // does not start a number, so .5 is a Symbol.
    const Case cases[] = {
        {"'it''s'", TokenKind::Literal, "it's", "'it's'"},
        {"\"say \"\"hi\"\" 'x'\"", TokenKind::Literal, "say \"hi\" 'x'", "'say \"hi\" 'x''"},
        {"-12.5e3", TokenKind::Literal, "-12.5e3", "'-12.5e3'"},
        {"1-2", TokenKind::Literal, "1-2", "'1-2'"},
        {".t.", TokenKind::Symbol, "TRUE", "'.t.'"},
        {".Or.", TokenKind::Symbol, "OR", "'.Or.'"},
        {".xor.", TokenKind::Symbol, "XOR", "'.xor.'"},
        {".5", TokenKind::Symbol, ".5", "'.5'"},
        {"!", TokenKind::Symbol, "NOT", "'!'"},
        {"A.B_[1]", TokenKind::Symbol, "A.B_[1]", "'A.B_[1]'"},
        {"\xc4nderung", TokenKind::Symbol, "\xc4nderung", "'\xc4nderung'"},
        {"[two words]", TokenKind::Name, "two words", "'[two words]'"},
        {"like", TokenKind::Like, "like", "'like'"},
        {"In", TokenKind::In, "In", "'In'"},
        {"is  null", TokenKind::IsNull, "is", "'is  null'"},
        {"IS not\tNULL", TokenKind::IsNotNull, "IS", "'IS not\tNULL'"},
        {"<>", TokenKind::Comparison, "<>", "'<>'"},
        {"<=", TokenKind::Comparison, "<=", "'<='"},
        {">", TokenKind::Comparison, ">", "'>'"},
        {"", TokenKind::End, "", "nothing"},
    };
    for (const Case& c : cases) {
        TDbfExprScanner scanner(c.text);
        scanner.next();
        EXPECT_EQ(scanner.current().kind, c.kind) << c.text;
        EXPECT_EQ(scanner.current().text, c.tokenText) << c.text;
        EXPECT_EQ(scanner.tokenName(), c.name) << c.text;
    }
}

TEST(FilterScanner, MinusAfterAnOperandIsAnOperator) {
    // Collects the token kinds up to the end marker, which is left out. The scanner has no current
    // token until next is called once, hence the call in the loop's start.
    const auto kinds = [](const char* text) {
        TDbfExprScanner scanner(text);
        std::vector<TokenKind> out;
        for (scanner.next(); scanner.current().kind != TokenKind::End; scanner.next()) {
            out.push_back(scanner.current().kind);
        }
        return out;
    };
    using K = TokenKind;
    // After a name or a closing parenthesis the minus is an operator of its own; after a
    // comparison it belongs to the number.
    EXPECT_EQ(kinds("A-1"), (std::vector<K>{K::Symbol, K::Arithmetic, K::Literal}));
    EXPECT_EQ(kinds("(A)-1"),
              (std::vector<K>{K::LeftParen, K::Symbol, K::RightParen, K::Arithmetic, K::Literal}));
    EXPECT_EQ(kinds("A=-1"), (std::vector<K>{K::Symbol, K::Comparison, K::Literal}));
    // After a keyword an operand is expected, so "-1" is a number.
    EXPECT_EQ(kinds("A AND -1"), (std::vector<K>{K::Symbol, K::Symbol, K::Literal}));
}

TEST(FilterScanner, KeepsAtMost256CharactersOfAString) {
    // The string is 44 characters over the limit. The excess is dropped without an error, and the
    // closing quote is still found.
    const std::string long300(300, 'x');
    const std::string text = "'" + long300 + "'";
    TDbfExprScanner scanner(text);
    scanner.next();
    EXPECT_EQ(scanner.current().text, std::string(256, 'x'));

    FakeTable table = makeIssueTable();
    // Compared by its first 256 characters: the prefix test still sees them.
    EXPECT_EQ(passingRecords(table, "'" + std::string(256, 'x') + "' = '" + long300 + "'"),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(FilterCompare, LikeFindsAMatchWheneverOneExists) {
    struct Case {
        const char* value;
        const char* pattern;
        bool matches;
    };
    // A "%" may have to give up its first fit. For 'acbc' LIKE '%c', stopping at the first c
    // leaves "bc" unmatched, so the search must go on to the last c. In 'mississippi' the second
    // "%" takes "issi" so that "ppi" ends the value. Each "_" needs exactly one character, so
    // '%___%' fails on "ab" and matches "abc".
    const Case cases[] = {
        {"acbc", "%c", true},
        {"abxbc", "a%b%c", true},
        {"ab", "ab%cd", false},
        {"", "%", true},
        {"", "%%", true},
        {"", "_", false},
        {"", "", true},
        {"x", "", false},
        {"abc", "a_c", true},
        {"abc", "%b", false},
        {"aaa", "%a%a%a%", true},
        {"aa", "%a%a%a%", false},
        {"mississippi", "m%iss%ppi", true},
        {"abc", "ABC", false},
        // Pieces longer than a few characters, with borders of their own.
        {"xxabcabcabdyy", "%abcabcabd%", true},
        {"xxabcabcabcyy", "%abcabcabd%", false},
        {"aaaaaaaaaaaaaaaaaab", "%aaaaaaaaab", true},
        {"aaaaaaaaaaaaaaaaaaa", "%aaaaaaaaab%", false},
        // Pieces with "_", at the ends and between two "%".
        {"xa1cya9bz", "%a_b%", true},
        {"xa1cya9cz", "%a_b%", false},
        {"abcdefghijklmnopq", "%e_ghijklmnop_", true},
        {"zzXefghijklmnoq-zz", "%X_fghijklmnop_%", false},
        {"zzXefghijklmnop-Xefghijklmnop-zz", "%e_ghijklmnop-X%", true},
        {"ab", "%___%", false},
        {"abc", "%___%", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(likeMatch(c.value, c.pattern, false), c.matches) << c.value << " " << c.pattern;
    }
    EXPECT_TRUE(likeMatch("abc", "ABC", true));
    // Ignoring case also covers single-byte accented letters: 0xE9 and 0xC9 are the small and
    // capital form of one letter.
    EXPECT_TRUE(likeMatch("\xe9t\xe9", "\xc9T%", true));
}

namespace {

// LIKE by its definition: every way of letting each "%" take a run of the
// value, tried one by one.
bool likeByDefinition(std::string_view value, std::string_view pattern) {
    // Once the pattern is used up, the value must be used up too.
    if (pattern.empty()) {
        return value.empty();
    }
    if (pattern[0] == '%') {
        // The bound is inclusive so that "%" may take the whole value. For 'b' LIKE '%', skip 0
        // leaves "b" against an empty pattern and fails; skip 1 leaves both empty and matches.
        for (size_t skip = 0; skip <= value.size(); ++skip) {
            if (likeByDefinition(value.substr(skip), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    // The emptiness test comes first because value[0] and substr(1) need at least one character.
    return !value.empty() && (pattern[0] == '_' || pattern[0] == value[0]) &&
           likeByDefinition(value.substr(1), pattern.substr(1));
}

}  // namespace

TEST(FilterCompare, LikeAgreesWithItsDefinitionOnEveryShortCase) {
    // Every value of up to 6 letters a and b against patterns drawn from a,
    // b, "_" and "%".
    std::mt19937 random(20240501);
    // Lengths run from 0 to 6, so empty values and patterns occur too. The short lengths keep the
    // repeated branching of likeByDefinition cheap, and the fixed seed makes a failure repeatable.
    const char pieces[] = {'a', 'b', '_', '%'};
    for (int round = 0; round < 20000; ++round) {
        std::string value(random() % 7, 'a');
        for (char& c : value) {
            c = random() % 2 ? 'a' : 'b';
        }
        std::string pattern(random() % 7, 'a');
        for (char& c : pattern) {
            c = pieces[random() % 4];
        }
        // ASSERT stops at the first disagreement instead of reporting up to 20000 of them.
        ASSERT_EQ(likeMatch(value, pattern, false), likeByDefinition(value, pattern))
            << "'" << value << "' LIKE '" << pattern << "'";
    }
}

// What "+" builds on: a text the value owns is handed over as it is, a
// borrowed one (record bytes, a constant of the tree) is copied.
TEST(FilterValues, TakingTheTextMovesAnOwnedTextAndCopiesABorrowedOne) {
    const std::string borrowed = "record bytes";
    ExprValue view = ExprValue::view(borrowed);
    EXPECT_EQ(std::move(view).takeText(), "record bytes");
    EXPECT_EQ(borrowed, "record bytes");

    // The text is long enough to live on the heap, so a move keeps its address. A short one could
    // sit inside the string object itself, and its address would change even when moved.
    ExprValue owned = ExprValue::text(std::string(1000, 'x'));
    const char* characters = owned.stringValue().data();
    const std::string taken = std::move(owned).takeText();
    EXPECT_EQ(taken, std::string(1000, 'x'));
    EXPECT_EQ(taken.data(), characters);
}

TEST(FilterCompare, GeneralComparisonOrdersValues) {
    const CompareRules rules{false, "dd/MM/yyyy"};
    const auto cmp = [&](const ExprValue& a, const ExprValue& b) {
        const int c = generalCompare(a, b, rules);
        // Reduces the result to its sign, since only the order matters and not the size of the
        // number returned.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    EXPECT_EQ(cmp(ExprValue::null(), ExprValue::null()), 0);
    EXPECT_EQ(cmp(ExprValue::null(), ExprValue::view("")), -1);
    EXPECT_EQ(cmp(ExprValue::view("ab"), ExprValue::view("abc")), -1);
    EXPECT_EQ(cmp(ExprValue::view("\xe9"), ExprValue::view("z")), 1);  // unsigned bytes
    EXPECT_EQ(cmp(ExprValue::boolean(false), ExprValue::boolean(true)), -1);
    EXPECT_EQ(cmp(ExprValue::integer(2), ExprValue::number(1.5)), 1);
    // A text met by a number is compared as a number: 10 is above 9, though "10" sorts before "9"
    // as text. In the same way the text beside a date is read as a date, 40178 being the day
    // number of 31 December 2009.
    EXPECT_EQ(cmp(ExprValue::view("10"), ExprValue::integer(9)), 1);
    EXPECT_EQ(cmp(ExprValue::dateTime(40178), ExprValue::view("20091231")), 0);
    // Unlike null, the empty value equals both an empty text and zero.
    EXPECT_EQ(cmp(ExprValue::empty(), ExprValue::view("")), 0);
    EXPECT_EQ(cmp(ExprValue::empty(), ExprValue::integer(0)), 0);
    EXPECT_THROW(cmp(ExprValue::view("x"), ExprValue::integer(1)), EConvertError);
}

TEST(FilterValues, BorrowedAndOwnedStringsSurviveCopies) {
    // A short text may be stored inside the value object itself, so a copy or move that kept a
    // pointer into the source would show here once the source is overwritten.
    ExprValue owned = ExprValue::text("short");
    ExprValue copy = owned;
    ExprValue moved = std::move(owned);
    owned = ExprValue::integer(1);
    EXPECT_EQ(copy.stringValue(), "short");
    EXPECT_EQ(moved.stringValue(), "short");
    const std::string backing = "borrowed";
    ExprValue view = ExprValue::view(backing);
    ExprValue viewCopy = view;
    // Copying a view copies no characters: both views point into backing, which has to outlive
    // them.
    EXPECT_EQ(viewCopy.stringValue().data(), backing.data());
}

}  // namespace
}  // namespace quorvel::engine::testing
