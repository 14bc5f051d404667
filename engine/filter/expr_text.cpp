#include "engine/filter/expr_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quorvel::engine {

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char ansiUpper(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    // Windows-1252: à..þ map to À..Þ except the division sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char>(c - 32);
    switch (c) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return ch;
    }
}

char ansiLower(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char>(c + 32);
    switch (c) {
        case 0x8A:
            return static_cast<char>(0x9A);
        case 0x8C:
            return static_cast<char>(0x9C);
        case 0x8E:
            return static_cast<char>(0x9E);
        case 0x9F:
            return static_cast<char>(0xFF);
        default:
            return ch;
    }
}

namespace {
template <typename Map>
std::string mapText(std::string_view text, Map map) {
    std::string out(text);
    for (char& c : out)
        c = map(c);
    return out;
}
}  // namespace

std::string asciiUpperText(std::string_view text) {
    return mapText(text, asciiUpper);
}
std::string asciiLowerText(std::string_view text) {
    return mapText(text, asciiLower);
}
std::string ansiUpperText(std::string_view text) {
    return mapText(text, ansiUpper);
}
std::string ansiLowerText(std::string_view text) {
    return mapText(text, ansiLower);
}

int clampTextLength(int64_t length) {
    return static_cast<int>(std::clamp<int64_t>(length, 0, kMaxFunctionTextLength));
}

int64_t truncateToInt64(double value) {
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

std::string formatFixed(double value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    width = clampTextLength(width);
    std::string digits;
    if (!std::isfinite(value)) {
        digits = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    } else {
        // printf rounds halves to even on the binary value; a dBASE user
        // expects 2.5 to give 3, so round half away from zero first where the
        // scaled value is still exact enough to matter.
        const double scale = std::pow(10.0, decimals);
        double rounded = value;
        if (std::fabs(value) * scale < 1e15)
            rounded = std::round(value * scale) / scale;
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
        digits = buffer;
        if (digits.size() > 1 && digits[0] == '-' &&
            digits.find_first_not_of("0.", 1) == std::string::npos) {
            digits.erase(0, 1);  // no "-0"
        }
    }
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

std::string formatShortest(double value) {
    char buffer[64];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

}  // namespace quorvel::engine
