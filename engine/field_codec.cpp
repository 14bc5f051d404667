/*
 * Reads and writes the fixed-width fields of a table record, and does the calendar work and short
 * date text around them. A decoder gives nullopt for contents it cannot read as a value; an
 * encoder fills the full width of its field and adds no terminator, so the caller must pass the
 * true width. Dates read from digits or typed text must pass isValidDate, and dayNumber and
 * dateFromDayNumber turn them into day counts and back. formatShortDate and parseShortDate walk
 * the same token list made from the pattern.
 */
#include "engine/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quorvel::engine {

namespace {
constexpr unsigned char kBlank = ' ';
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; a length of 0 also means that no day fits such a month.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(const DbfDate& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

// Civil-from-days and days-from-civil after H. Hinnant, shifted so that day 0
// is 30 December 1899.
namespace {
// Years are counted from March, so the leap day comes last and one formula fits the month lengths.
// For 30 December 1899 the era is 4, the year in it 299, the day of that year 304 and the day of
// the era 109511, which gives -25569 days from 1 January 1970.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Adding -3 to an unsigned month wraps round to the wanted result: 12 becomes 9, with March as
    // 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

// Does no check itself, so the date should have passed isValidDate. 1 January 1900 gives 2.
int64_t dayNumber(const DbfDate& date) {
    static const int64_t kBase = daysFromCivil(1899, 12, 30);
    return daysFromCivil(date.year, static_cast<unsigned>(date.month),
                         static_cast<unsigned>(date.day)) -
           kBase;
}

// Undoes dayNumber by the same steps backwards: day 0 becomes 693899 days from 1 March of year 0,
// which is day 109511 of era 4.
DbfDate dateFromDayNumber(int64_t days) {
    static const int64_t kBase = daysFromCivil(1899, 12, 30);
    int64_t z = days + kBase + 719468;
    // Integer division cuts toward zero; the shift for negative counts makes it round down
    // instead.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365, so the last day of a leap year does not
    // spill into the next one.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return DbfDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The result points into bytes and is good only while they stay in place unchanged. With trim,
// "AB" followed by eight blanks drops from 10 to 2 characters in one step, and leading blanks
// stay; without trim, even an all-blank field gives text.
std::optional<std::string_view> decodeCharField(const unsigned char* bytes, int length, bool trim) {
    const char* text = reinterpret_cast<const char*>(bytes);
    // memchr and the backward trim keep this cheap: every grid cell and
    // every filter test of a character field comes through here.
    const void* nul = std::memchr(text, '\0', static_cast<size_t>(length));
    size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text)
                   : static_cast<size_t>(length);
    if (trim) {
        // Wide fields are mostly padding: drop it eight blanks at a time.
        constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
        while (n >= 8) {
            std::uint64_t word;
            // Copying the bytes out allows any alignment, and eight equal bytes compare the same
            // in either byte order.
            std::memcpy(&word, text + n - 8, sizeof word);
            if (word != kEightBlanks) {
                break;
            }
            n -= 8;
        }
        while (n > 0 && text[n - 1] == ' ') {
            --n;
        }
        if (n == 0) {
            // An all-blank field holds no value; a field that starts with a
            // NUL is empty text but holds no value either.
            return std::nullopt;
        }
    }
    return std::string_view(text, n);
}

std::optional<DbfDate> decodeDateField(const unsigned char* b) {
    bool allBlank = true;
    for (int i = 0; i < 8; ++i) {
        allBlank = allBlank && b[i] == kBlank;
    }
    if (allBlank) {
        return std::nullopt;
    }
    // Each byte counts as its code minus '0', without a digit test, as the
    // format has always been read.
    auto digit = [&](int i) { return static_cast<int>(b[i]) - '0'; };
    DbfDate d;
    d.year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    d.month = digit(4) * 10 + digit(5);
    d.day = digit(6) * 10 + digit(7);
    // With no digit test above, this check alone decides: "20240230" gives nullopt, as February
    // 2024 has 29 days.
    if (!isValidDate(d)) {
        return std::nullopt;
    }
    return d;
}

namespace {
// A number field's text without its blank (or NUL) padding and a leading
// "+", which from_chars does not take; empty for a blank field.
std::string_view numberText(const unsigned char* bytes, int length) {
    const char* p = reinterpret_cast<const char*>(bytes);
    const char* end = p + length;
    while (p < end && *p == ' ') {
        ++p;
    }
    while (end > p && (end[-1] == ' ' || end[-1] == '\0')) {
        --end;
    }
    if (p < end && *p == '+') {
        ++p;
    }
    return std::string_view(p, static_cast<size_t>(end - p));
}

// from_chars may stop early, so the end position is compared too: "12A" gives nullopt, as do a
// number too large for the type and a field full of asterisks.
template <typename Number, typename... Format>
std::optional<Number> readWhole(std::string_view text, Format... format) {
    if (text.empty()) {
        return std::nullopt;
    }
    Number value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::optional<int64_t> decodeIntegerField(const unsigned char* bytes, int length) {
    return readWhole<int64_t>(numberText(bytes, length));
}

std::optional<double> decodeFloatField(const unsigned char* bytes, int length) {
    // The fixed format takes no exponent, so "1.5E3" stops at the E and gives nullopt.
    return readWhole<double>(numberText(bytes, length), std::chars_format::fixed);
}

std::optional<bool> decodeLogicalField(const unsigned char* bytes) {
    // Only the capitals T and F count; a blank or another byte gives nullopt.
    if (bytes[0] == 'T') {
        return true;
    }
    if (bytes[0] == 'F') {
        return false;
    }
    return std::nullopt;
}

// Text longer than the field is cut: "ABCDEF" in 4 bytes keeps "ABCD". The value must not be a
// view into the same field, because the blanks are written first.
void encodeCharField(unsigned char* bytes, int length, std::optional<std::string_view> value) {
    std::memset(bytes, kBlank, static_cast<size_t>(length));
    if (!value) {
        return;
    }
    size_t n = 0;
    while (n < value->size() && (*value)[n] != '\0' && n < static_cast<size_t>(length)) {
        ++n;
    }
    std::memcpy(bytes, value->data(), n);
}

void encodeDateField(unsigned char* bytes, std::optional<DbfDate> value) {
    if (!value) {
        std::memset(bytes, kBlank, 8);
        return;
    }
    char text[16];
    // The remainders hold the parts to four, two and two digits: 7 March 2024 gives "20240307".
    // The closing NUL is not copied into the record.
    std::snprintf(text, sizeof text, "%04d%02d%02d", value->year % 10000, value->month % 100,
                  value->day % 100);
    std::memcpy(bytes, text, 8);
}

namespace {
// "123" in 5 bytes gets two leading blanks; "123456" gives five asterisks, which decode as no
// value.
void putRightAligned(unsigned char* bytes, int length, const std::string& text) {
    std::memset(bytes, kBlank, static_cast<size_t>(length));
    if (static_cast<int>(text.size()) > length) {
        // A number wider than its field cannot be stored faithfully; the
        // field is filled with asterisks as dBASE writers do.
        std::memset(bytes, '*', static_cast<size_t>(length));
        return;
    }
    std::memcpy(bytes + (length - static_cast<int>(text.size())), text.data(), text.size());
}
}  // namespace

void encodeIntegerField(unsigned char* bytes, int length, std::optional<int64_t> value) {
    if (!value) {
        std::memset(bytes, kBlank, static_cast<size_t>(length));
        return;
    }
    putRightAligned(bytes, length, std::to_string(*value));
}

void encodeFloatField(unsigned char* bytes, int length, int decimals, std::optional<double> value) {
    // Infinity and NaN have no digits to store, so the field is left blank and reads back as
    // nullopt.
    if (!value || !std::isfinite(*value)) {
        std::memset(bytes, kBlank, static_cast<size_t>(length));
        return;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    putRightAligned(bytes, length, text);
}

void encodeLogicalField(unsigned char* bytes, std::optional<bool> value) {
    bytes[0] = !value ? kBlank : (*value ? 'T' : 'F');
}

namespace {
// The pattern split into tokens: 'd', 'M', 'y' runs and literal text.
struct DateToken {
    char kind;  // 'd', 'M', 'y' or 0 for literal
    std::string text;
};

// "dd/MM/yyyy" becomes "dd", "/", "MM", "/" and "yyyy". Letter case counts, so "m" and "D" are
// literal text. Both branches take at least one character, so the loop ends.
std::vector<DateToken> tokenizePattern(std::string_view pattern) {
    std::vector<DateToken> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == 'd' || c == 'M' || c == 'y') {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            tokens.push_back({c, std::string(pattern.substr(i, j - i))});
            i = j;
        } else {
            size_t j = i;
            while (j < pattern.size() && pattern[j] != 'd' && pattern[j] != 'M' &&
                   pattern[j] != 'y') {
                ++j;
            }
            tokens.push_back({0, std::string(pattern.substr(i, j - i))});
            i = j;
        }
    }
    return tokens;
}
}  // namespace

std::string formatShortDate(const DbfDate& date, std::string_view pattern) {
    std::string out;
    char buf[16];
    for (const DateToken& t : tokenizePattern(pattern)) {
        switch (t.kind) {
            case 'd':
                std::snprintf(buf, sizeof buf, t.text.size() >= 2 ? "%02d" : "%d", date.day);
                out += buf;
                break;
            case 'M':
                std::snprintf(buf, sizeof buf, t.text.size() >= 2 ? "%02d" : "%d", date.month);
                out += buf;
                break;
            case 'y':
                // The length of the run is ignored here, so "yy" also writes four digits.
                std::snprintf(buf, sizeof buf, "%04d", date.year);
                out += buf;
                break;
            default:
                out += t.text;
        }
    }
    return out;
}

// Parts the pattern lacks stay 0 and fail isValidDate, so a usable pattern has day, month and
// year. With "dd/MM/yyyy" the text "7-3-24" reads as 7 March 2024: one digit is enough for a day
// or month, and the dashes stand for the slashes.
std::optional<DbfDate> parseShortDate(std::string_view text, std::string_view pattern) {
    // Leading and trailing blanks are not part of a date.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    DbfDate d{0, 0, 0};
    size_t pos = 0;
    // Moves pos past at most maxDigits digits; that limit is what splits "07032024" under
    // "ddMMyyyy".
    auto readNumber = [&](size_t maxDigits, int& out) {
        size_t start = pos;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' &&
               text[pos] <= '9') {
            ++pos;
        }
        if (pos == start) {
            return false;
        }
        out = 0;
        for (size_t k = start; k < pos; ++k) {
            out = out * 10 + (text[k] - '0');
        }
        return true;
    };
    for (const DateToken& t : tokenizePattern(pattern)) {
        switch (t.kind) {
            case 'd':
                if (!readNumber(2, d.day))
                    return std::nullopt;
                break;
            case 'M':
                if (!readNumber(2, d.month))
                    return std::nullopt;
                break;
            case 'y': {
                const size_t start = pos;
                if (!readNumber(4, d.year))
                    return std::nullopt;
                // The count of digits typed decides, not the value: "24" becomes 2024 and "75"
                // becomes 1975, while "0024" stays the year 24.
                if (pos - start <= 2) {
                    // A two-digit year is widened into the current century
                    // window 1950..2049 so text typed short still reads.
                    d.year += d.year < 50 ? 2000 : 1900;
                }
                break;
            }
            default:
                // Separators: any non-digit run stands for the pattern's own.
                if (pos >= text.size())
                    return std::nullopt;
                // The exact match comes first, so that a literal starting with a digit can still
                // match its own text.
                if (text.compare(pos, t.text.size(), t.text) == 0) {
                    pos += t.text.size();
                } else if (!(text[pos] >= '0' && text[pos] <= '9')) {
                    while (pos < text.size() && !(text[pos] >= '0' && text[pos] <= '9'))
                        ++pos;
                } else {
                    return std::nullopt;
                }
        }
    }
    // Leftover text, such as a time after the date, makes the whole text fail.
    if (pos != text.size() || !isValidDate(d)) {
        return std::nullopt;
    }
    return d;
}

}  // namespace quorvel::engine
