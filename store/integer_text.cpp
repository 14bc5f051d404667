/*
 * Reads the text from left to right: blanks are trimmed, one sign is taken, then a base marker,
 * and the digits add up in a 64-bit value checked after each one. Hexadecimal and decimal part
 * ways at the end, because one wraps into the signed range and the other must fit it.
 */
#include "store/integer_text.h"

namespace quorvel::store {

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::int32_t> parseInteger(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const QStringView body = text.mid(i);
    if (body.isEmpty()) {
        return std::nullopt;
    }

    bool hex = false;
    if (body.startsWith(u'$')) {
        hex = true;
        i += 1;
    } else if (body.size() > 2 && body[0] == u'0' && (body[1] == u'x' || body[1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Only a lone "$" ends here; a bare "0x" is too short for the branch above and fails later at
    // the decimal digits.
    if (i >= text.size()) {
        return std::nullopt;
    }

    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned>(d);
            // Checking after each digit keeps the value far below 64-bit overflow, however long
            // the text is.
            if (value > 0xFFFFFFFFull) {
                return std::nullopt;
            }
        }
        // Hexadecimal is a bit pattern: $80000000 and above stand for negatives.
        const auto bits = static_cast<std::uint32_t>(value);
        const auto pattern = static_cast<std::int32_t>(bits);
        // Negating as unsigned wraps without overflow: "-$FFFFFFFF" gives 1.
        return negative ? static_cast<std::int32_t>(0u - bits) : pattern;
    }

    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (u - u'0');
        // The bound is one above the largest positive value, so that "-2147483648" passes; without
        // the minus it is refused below.
        if (value > 0x80000000ull) {
            return std::nullopt;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    }
    if (value > 0x7FFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace quorvel::store
