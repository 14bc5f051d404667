#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// A calendar date as a date field stores it.
struct DbfDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const DbfDate&, const DbfDate&) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(const DbfDate& date);
// Days since 30 December 1899 (the day numbering of date-time values).
int64_t dayNumber(const DbfDate& date);
DbfDate dateFromDayNumber(int64_t days);

// Decoding of one field's record bytes. nullopt is a field without value.
// C: the text up to the first NUL; with trim, trailing blanks are cut and an
// all-blank field has no value.
std::optional<std::string_view> decodeCharField(const unsigned char* bytes, int length, bool trim);
// D: YYYYMMDD; blanks or an impossible date have no value.
std::optional<DbfDate> decodeDateField(const unsigned char* bytes);
// N/F integer kinds (no decimals): a decimal integer, leading blanks allowed.
std::optional<int64_t> decodeIntegerField(const unsigned char* bytes, int length);
// N/F with decimals: a decimal number with "." whatever the locale.
std::optional<double> decodeFloatField(const unsigned char* bytes, int length);
// L: "T" true, "F" false, anything else no value.
std::optional<bool> decodeLogicalField(const unsigned char* bytes);

// Encoding into a field's record bytes; nullopt fills the field with blanks.
void encodeCharField(unsigned char* bytes, int length, std::optional<std::string_view> value);
void encodeDateField(unsigned char* bytes, std::optional<DbfDate> value);
void encodeIntegerField(unsigned char* bytes, int length, std::optional<int64_t> value);
void encodeFloatField(unsigned char* bytes, int length, int decimals, std::optional<double> value);
void encodeLogicalField(unsigned char* bytes, std::optional<bool> value);

// The user's short date format, a pattern of d, dd, M, MM, yy, yyyy and
// literal separators ("dd/MM/yyyy"). A two-digit year is always written and
// read with four digits, so text never loses the century.
std::string formatShortDate(const DbfDate& date, std::string_view pattern);
// Reads text in the pattern; nullopt when it is not a valid date.
std::optional<DbfDate> parseShortDate(std::string_view text, std::string_view pattern);

}  // namespace quorvel::engine
