#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::tools {

// A JSON string literal, quotes included. Quotes, backslashes and control
// characters are escaped; bytes that are not valid UTF-8 become U+FFFD, so the
// output is always valid JSON whatever the input.
std::string jsonString(std::string_view utf8);

// A number field's text as a JSON number ("  -.5" gives "-0.5", "007" gives
// "7"); nullopt when the text is not a plain decimal number.
std::optional<std::string> jsonNumber(std::string_view fieldText);

// Whether text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace quorvel::tools
