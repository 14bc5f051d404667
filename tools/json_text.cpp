/*
 * Turns raw text into pieces of JSON: a quoted string literal from UTF-8 bytes, and a number from
 * the text of a field. One decoder measures the sequence at a position and serves both the
 * validity check and the string writer, which differ in what they do when it returns 0: the check
 * stops with false, the writer puts in a replacement and goes on. The number conversion works on
 * characters alone and never passes through floating point, so no digit is rounded away.
 */
#include "tools/json_text.h"

#include <cstdint>

namespace quorvel::tools {

namespace {

constexpr char kReplacementCharacter[] = "\\ufffd";

// Length of the well-formed UTF-8 sequence at text[at], or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF are
// refused, as the standard says).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        // The smallest value that needs this many bytes. A smaller result is an overlong form: C0
        // 80 decodes to 0, below 0x80, and is refused at the end.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its later bytes are read, which
    // keeps byte() within bounds.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: for C3 A9 the value goes from 3 to (3 << 6) | 0x29
        // = 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string jsonString(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = utf8SequenceLength(utf8, at);
        if (length == 0) {
            out += kReplacementCharacter;
            // Only one byte is skipped, so a good character after a bad lead survives: C3 41 gives
            // the replacement and then "A".
            ++at;
            continue;
        }
        if (length == 2 && static_cast<unsigned char>(utf8[at]) == 0xC2 &&
            static_cast<unsigned char>(utf8[at + 1]) < 0xA0) {
            // U+0080 to U+009F, control characters (an undefined byte of the
            // code page reads as one): written visibly, like those below 0x20.
            const auto c = static_cast<unsigned char>(utf8[at + 1]);
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
            at += length;
            continue;
        }
        if (length > 1) {
            out.append(utf8.substr(at, length));
            at += length;
            continue;
        }
        char c = utf8[at++];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> jsonNumber(std::string_view fieldText) {
    std::size_t begin = fieldText.find_first_not_of(' ');
    std::size_t end = fieldText.find_last_not_of(' ');
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view text = fieldText.substr(begin, end - begin + 1);
    std::string sign;
    if (text.front() == '-' || text.front() == '+') {
        if (text.front() == '-') {
            sign = "-";
        }
        text.remove_prefix(1);
    }
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        for (char c : part) {
            if (!isDigit(c)) {
                return false;
            }
        }
        return true;
    };
    // A lone sign or point leaves both parts empty. A second point or sign ends up inside a part
    // and fails the digit test: "1.2.3" has the fraction "2.3". One empty part is accepted, so
    // "5." gives "5".
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    // JSON allows no leading zeros, no bare point and no empty whole part.
    std::size_t firstNonZero = whole.find_first_not_of('0');
    std::string number(firstNonZero == std::string_view::npos ? std::string_view("0")
                                                              : whole.substr(firstNonZero));
    if (!fraction.empty()) {
        number += '.';
        number.append(fraction);
    }
    // A zero loses its minus sign but keeps its decimals: "-0.00" gives "0.00".
    bool zero = number.find_first_not_of("0.") == std::string::npos;
    return (zero ? std::string() : sign) + number;
}

}  // namespace quorvel::tools
