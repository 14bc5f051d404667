/*
 * Checks the field codec with fixed texts and byte arrays: date, character and number fields,
 * short dates typed by a user's pattern, and day numbers. Decoding gives an optional, so unusable
 * bytes are expected as nullopt and not as an exception. Encoders fill a caller's array of exact
 * width without a terminator, which is why results are compared through strings built with an
 * explicit length. The tests share no state and can run in any order.
 */
#include "engine/field_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace quorvel::engine;

namespace {
// The decoder is handed a pointer and no length, so each text passed here spells out a full
// eight-character field.
std::optional<DbfDate> decodeDate(const char* text) {
    return decodeDateField(reinterpret_cast<const unsigned char*>(text));
}
}  // namespace

TEST(DateField, DecodesValidAndRefusesImpossibleDates) {
    struct Case {
        const char* bytes;
        std::optional<DbfDate> expected;
    };
    // The two 29 February cases pin the century rule: 2000 divides by 400 and is a leap year, 1900
    // divides by 100 alone and is refused.
    const Case cases[] = {
        {"20091231", DbfDate{2009, 12, 31}},
        {"99991231", DbfDate{9999, 12, 31}},
        {"20090230", std::nullopt},  // no 30 February
        {"00000101", std::nullopt},  // year 0
        {"        ", std::nullopt},
        {"00000000", std::nullopt},  // how GDAL writes an empty date
        {"20000229", DbfDate{2000, 2, 29}},
        {"19000229", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeDate(c.bytes), c.expected) << c.bytes;
    }
}

TEST(DateField, EncodesWithFourDigitYear) {
    unsigned char bytes[8];
    // A year below 1000 gets a leading zero, 987 becoming 0987, so month and day stay at their
    // fixed places.
    encodeDateField(bytes, DbfDate{987, 3, 5});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 8), "09870305");
    encodeDateField(bytes, std::nullopt);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 8), "        ");
}

TEST(CharField, TrimsTrailingBlanksOnlyAndCutsOnWrite) {
    const unsigned char spaced[] = "  ABC  ";
    EXPECT_EQ(decodeCharField(spaced, 7, true), std::optional<std::string_view>("  ABC"));
    const unsigned char blank[] = "     ";
    EXPECT_EQ(decodeCharField(blank, 5, true), std::nullopt);
    EXPECT_EQ(decodeCharField(blank, 5, false), std::optional<std::string_view>("     "));

    // Long padding, padding that is not a multiple of eight, and a NUL that
    // ends the text early.
    const unsigned char padded[] = "Editor                                  ";
    EXPECT_EQ(decodeCharField(padded, 40, true), std::optional<std::string_view>("Editor"));
    // Eleven letters and blanks of text plus nine blanks make 20 bytes, with the X as byte 21.
    // Length 20 must trim all nine blanks; length 21 ends in X and must keep them.
    const unsigned char odd[] = "In progress         X";
    EXPECT_EQ(decodeCharField(odd, 20, true), std::optional<std::string_view>("In progress"));
    EXPECT_EQ(decodeCharField(odd, 21, true),
              std::optional<std::string_view>("In progress         X"));
    // The text stops at the NUL in position 3, so the C behind it never shows. Trimming then works
    // on "AB ", not on the ten bytes.
    const unsigned char nul[] = {'A', 'B', ' ', 0, 'C', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(decodeCharField(nul, 10, true), std::optional<std::string_view>("AB"));
    EXPECT_EQ(decodeCharField(nul, 10, false), std::optional<std::string_view>("AB "));
    const unsigned char blanks[] = "                    ";
    EXPECT_EQ(decodeCharField(blanks, 20, true), std::nullopt);

    unsigned char field[15];
    encodeCharField(field, 15, std::string_view("12345678901234567890"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 15), "123456789012345");
    encodeCharField(field, 15, std::string_view(""));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 15), std::string(15, ' '));
}

TEST(NumberField, DecodesIntegersAndFloatsWithDotWhateverTheLocale) {
    const unsigned char i[] = "   -42";
    EXPECT_EQ(decodeIntegerField(i, 6), -42);
    const unsigned char bad[] = "  4x2 ";
    EXPECT_EQ(decodeIntegerField(bad, 6), std::nullopt);
    const unsigned char stars[] = "******";
    EXPECT_EQ(decodeIntegerField(stars, 6), std::nullopt);
    const unsigned char f[] = "  12.50";
    EXPECT_DOUBLE_EQ(*decodeFloatField(f, 7), 12.5);

    unsigned char out[8];
    // Width 8 with 2 decimals: 3.14159 is rounded to the four characters 3.14 and pushed right by
    // four blanks.
    encodeFloatField(out, 8, 2, 3.14159);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), "    3.14");
    encodeIntegerField(out, 8, 1234);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), "    1234");
}

TEST(ShortDate, RoundTripsAndRefusesNonDates) {
    EXPECT_EQ(formatShortDate(DbfDate{2026, 3, 5}, "dd/MM/yyyy"), "05/03/2026");
    // The yy pattern still writes four year digits, and in the reading case below a typed 26
    // becomes 2026.
    EXPECT_EQ(formatShortDate(DbfDate{2026, 3, 5}, "M/d/yy"), "3/5/2026");
    EXPECT_EQ(parseShortDate("05/03/2026", "dd/MM/yyyy"), (DbfDate{2026, 3, 5}));
    EXPECT_EQ(parseShortDate("5.3.26", "d.M.yy"), (DbfDate{2026, 3, 5}));
    EXPECT_EQ(parseShortDate("31/02/2026", "dd/MM/yyyy"), std::nullopt);
    EXPECT_EQ(parseShortDate("hello", "dd/MM/yyyy"), std::nullopt);
}

TEST(DayNumbers, CountFromThirtiethDecember1899) {
    EXPECT_EQ(dayNumber(DbfDate{1899, 12, 30}), 0);
    EXPECT_EQ(dayNumber(DbfDate{1900, 1, 1}), 2);
    EXPECT_EQ(dayNumber(DbfDate{2009, 12, 31}), 40178);
    EXPECT_EQ(dateFromDayNumber(40178), (DbfDate{2009, 12, 31}));
    // 1 January of year 1 lies long before day 0, so this covers negative day numbers in both
    // directions.
    EXPECT_EQ(dateFromDayNumber(dayNumber(DbfDate{1, 1, 1})), (DbfDate{1, 1, 1}));
}
