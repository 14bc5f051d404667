#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::engine {

// Text helpers of the filter language. Table text is 8-bit Windows-1252, so
// the "locale" case rules are those of that code page.

// a..z <-> A..Z only.
char asciiUpper(char c);
char asciiLower(char c);
// Every letter of Windows-1252, accented ones included.
char ansiUpper(char c);
char ansiLower(char c);
std::string asciiUpperText(std::string_view text);
std::string asciiLowerText(std::string_view text);
std::string ansiUpperText(std::string_view text);
std::string ansiLowerText(std::string_view text);

// The longest text any filter function builds: no dBASE character field can
// hold more, and it keeps a hostile filter from asking for gigabytes.
inline constexpr int64_t kMaxFunctionTextLength = 65535;
int clampTextLength(int64_t length);
// A double as a whole number, cut toward zero and kept within int64 (NaN is 0).
int64_t truncateToInt64(double value);

// A number with dec decimals ("." as decimal point, halves rounded away from
// zero), right-aligned in at least width characters.
std::string formatFixed(double value, int width, int decimals);
// A number in its shortest round-trip form, as value-to-text conversion writes it.
std::string formatShortest(double value);

}  // namespace quorvel::engine
