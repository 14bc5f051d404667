/*
 * Feeds short texts to the value decoders and compares the exact results, malformed input
 * included. Quoted values, string lists and integers run from tables: a case struct pairs input
 * with result, a parameterised fixture carries it and one test body checks each row. Character
 * codes are mapped by a function the test passes in, so no real code page is involved.
 */
#include "translation/value_notation.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

namespace quorvel::translation {
namespace {

// Codes map to Latin-1 here; the core maps them through the file's code page.
QChar latin1(unsigned char code) {
    return QChar(code);
}

struct ValueCase {
    const char* value;
    QString expected;
};

// gtest finds this overload through the argument's type and prints the input text when a row
// fails, instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) {
    return out << c.value;
}

class ValueNotation : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueNotation, Decodes) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(decodeValueNotation(QString::fromLatin1(c.value), latin1), c.expected);
}

// An unclosed quote or text after a closing one empties the whole result; in 'a'' the doubled
// quote is an escape, so the literal never closes. Code 321 is 256 + 65 and gives A. The twenty
// nines are one less than a multiple of 256, hence 255, which a # without digits gives too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueNotation,
    testing::Values(ValueCase{"'Open'", "Open"},
                    ValueCase{"'Line 1'#13#10'Line 2'", "Line 1\r\nLine 2"},
                    ValueCase{"'It''s'", "It's"}, ValueCase{"'abc'x", ""}, ValueCase{"'abc", ""},
                    ValueCase{"'", ""}, ValueCase{"x", ""}, ValueCase{"", ""},
                    ValueCase{"Open", "Open"}, ValueCase{"Open file", "Open file"},
                    ValueCase{"#65#66", "AB"}, ValueCase{"'a'#", QString(u'a') + QChar(255)},
                    ValueCase{"'a'#321", "aA"},
                    ValueCase{"'a'#99999999999999999999", QString(u'a') + QChar(255)},
                    ValueCase{"'x#1'", "x#1"}, ValueCase{"'Save'#13'as'", "Save\ras"},
                    ValueCase{"It''s", "Its"}, ValueCase{"''", ""}, ValueCase{"'a''", ""}));

// A code above 255 keeps its low 8 bits, whatever its length.
TEST(ValueNotationCodes, LowEightBitsOfLongCodes) {
    // The number is 256000834, a multiple of 256 plus 66, and 66 is B.
    const QString huge = QStringLiteral("'a'#") + QString::number(256ull * 1000003ull + 66);
    EXPECT_EQ(decodeValueNotation(huge, latin1), QStringLiteral("aB"));
}

TEST(ValueNotationCodes, CodesGoThroughTheCodePage) {
    // Code 128 is 0x80. The latin1 mapping would leave it as U+0080, so the euro sign proves that
    // the passed function is used.
    const CharacterOfCode cp1252 = [](unsigned char code) {
        return code == 0x80 ? QChar(0x20AC) : QChar(code);
    };
    EXPECT_EQ(decodeValueNotation(u"'5 '#128", cp1252), QStringLiteral("5 \u20AC"));
}

struct ListCase {
    const char* value;
    QStringList expected;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c) {
    return out << c.value;
}

class StringListNotation : public testing::TestWithParam<ListCase> {};

TEST_P(StringListNotation, Reads) {
    const ListCase& c = GetParam();
    EXPECT_EQ(readStringListNotation(QString::fromLatin1(c.value)), c.expected);
}

// Blanks separate entries as commas do, and a comma with nothing after it adds an empty entry.
// Codes are not decoded here: '#13' stays three characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListNotation,
    testing::Values(ListCase{"'VERSION','COMPONENT','SUBJECT'",
                             {"VERSION", "COMPONENT", "SUBJECT"}},
                    ListCase{"", {}}, ListCase{"   ", {}}, ListCase{"a b,c", {"a", "b", "c"}},
                    ListCase{"  \t'a b', c", {"a b", "c"}}, ListCase{"'It''s',x", {"It's", "x"}},
                    ListCase{"'#13'", {"#13"}}, ListCase{"a,", {"a", ""}},
                    ListCase{"a,,b", {"a", "", "b"}}, ListCase{"'open", {"open"}},
                    ListCase{"'one' 'two'", {"one", "two"}}));

struct IntegerCase {
    const char* value;
    qint64 expected;
};

std::ostream& operator<<(std::ostream& out, const IntegerCase& c) {
    return out << c.value;
}

class IntegerValue : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerValue, Reads) {
    EXPECT_EQ(readIntegerValue(QString::fromLatin1(GetParam().value)), GetParam().expected);
}

// Hexadecimal input wraps to 32 bits, so $FFFFFFFF is -1, while the decimal 2147483648, one above
// the 32-bit maximum, counts as 0.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerValue,
                         testing::Values(IntegerCase{"120", 120}, IntegerCase{"-7", -7},
                                         IntegerCase{"$FF", 255}, IntegerCase{"0x1a", 26},
                                         IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"12px", 0},
                                         IntegerCase{"", 0}, IntegerCase{"abc", 0},
                                         IntegerCase{"2147483647", 2147483647},
                                         IntegerCase{"2147483648", 0}, IntegerCase{"$", 0}));

TEST(FloatValue, ReadsTheLocalesSeparatorAndCountsAnythingElseAsZero) {
    EXPECT_DOUBLE_EQ(readFloatValue(u"1,5", QLocale(QLocale::German)), 1.5);
    EXPECT_DOUBLE_EQ(readFloatValue(u"1.5", QLocale(QLocale::C)), 1.5);
    EXPECT_DOUBLE_EQ(readFloatValue(u"wide", QLocale(QLocale::C)), 0.0);
}

TEST(SetValue, ReadsTheNamesBetweenBrackets) {
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(readSetValue(u"[fsBold, fsItalic]"), (QStringList{"fsBold", "fsItalic"}));
    EXPECT_EQ(readSetValue(u"[]"), QStringList{});
}

}  // namespace
}  // namespace quorvel::translation
