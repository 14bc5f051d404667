#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace quorvel::store {

// Reads an integer the way the settings file and colour texts store it:
// optional sign, then decimal digits, or hexadecimal after "$" or after "0x"/"0X"
// (the latter only when at least one digit follows). Hexadecimal takes up to
// 32 bits and wraps into the signed range, so "$FFFFFFFF" is -1; decimal must fit
// a 32-bit signed integer. Surrounding blanks are ignored. Anything else gives
// no value.
std::optional<std::int32_t> parseInteger(QStringView text);

}  // namespace quorvel::store
