#pragma once

#include <string_view>

#include "engine/filter/expr_value.h"

namespace quorvel::engine {

// How a filter compares: with the table's foCaseInsensitive option strings
// are compared as if both were upper case.
struct CompareRules {
    bool caseInsensitive = false;
    std::string_view dateFormat;  // to read a string met by a date
};

// The ordering of "<", ">", "<=", ">=", "<>": negative, 0 or positive.
// Null equals Null and is below everything else; strings compare as unsigned
// bytes; a string met by a number or a date is converted (failing with
// EConvertError when it is none).
int generalCompare(const ExprValue& left, const ExprValue& right, const CompareRules& rules);

// "=" and IN: a trailing "*" on either string makes a prefix test over the
// shorter length; anything else is the general comparison.
bool partialEqual(const ExprValue& left, const ExprValue& right, const CompareRules& rules);
bool partialEqual(std::string_view left, std::string_view right, bool caseInsensitive);

// LIKE over two texts: "%" any run of characters, "_" one character. A
// match is found whenever one exists; the pieces between the "%" are looked
// for in order, each at its first place, so the time stays close to linear in
// the two lengths (expr_like.cpp).
bool likeMatch(std::string_view value, std::string_view pattern, bool caseInsensitive);

}  // namespace quorvel::engine
