#include "engine/filter/expr_compare.h"

#include <algorithm>

#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

inline unsigned char fold(char c, bool caseInsensitive) {
    return static_cast<unsigned char>(caseInsensitive ? ansiUpper(c) : c);
}

int compareText(std::string_view a, std::string_view b, bool caseInsensitive) {
    const size_t n = std::min(a.size(), b.size());
    if (!caseInsensitive) {
        const int c = a.substr(0, n).compare(b.substr(0, n));
        if (c != 0)
            return c;
    } else {
        for (size_t i = 0; i < n; ++i) {
            const unsigned char x = fold(a[i], true);
            const unsigned char y = fold(b[i], true);
            if (x != y)
                return x < y ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool sameText(std::string_view a, std::string_view b, bool caseInsensitive) {
    return a.size() == b.size() && compareText(a, b, caseInsensitive) == 0;
}

template <typename T>
int order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A value as a number for ordering; a string met by a date reads as a date.
double orderingNumber(const ExprValue& value, bool asDate, const CompareRules& rules) {
    if (asDate && value.isString())
        return toDateTime(value, rules.dateFormat);
    return toNumber(value);
}

}  // namespace

int generalCompare(const ExprValue& left, const ExprValue& right, const CompareRules& rules) {
    const ValueKind l = left.kind();
    const ValueKind r = right.kind();
    if (l == ValueKind::Null || r == ValueKind::Null) {
        return (l == ValueKind::Null ? 0 : 1) - (r == ValueKind::Null ? 0 : 1);
    }
    if (l == ValueKind::String && r == ValueKind::String) {
        return compareText(left.stringValue(), right.stringValue(), rules.caseInsensitive);
    }
    // No value reads as the empty text next to a text, else as 0.
    if (l == ValueKind::Empty && r == ValueKind::String) {
        return right.stringValue().empty() ? 0 : -1;
    }
    if (r == ValueKind::Empty && l == ValueKind::String) {
        return left.stringValue().empty() ? 0 : 1;
    }
    if (l == ValueKind::Boolean || r == ValueKind::Boolean) {
        return order(toBoolean(left), toBoolean(right));
    }
    if (l == ValueKind::Integer && r == ValueKind::Integer) {
        return order(left.intValue(), right.intValue());
    }
    const bool asDate = l == ValueKind::DateTime || r == ValueKind::DateTime;
    return order(orderingNumber(left, asDate, rules), orderingNumber(right, asDate, rules));
}

bool partialEqual(std::string_view l, std::string_view r, bool caseInsensitive) {
    if (l.empty() || r.empty())
        return sameText(l, r, caseInsensitive);
    const bool leftStar = l.back() == '*';
    const bool rightStar = r.back() == '*';
    if (!leftStar && !rightStar)
        return sameText(l, r, caseInsensitive);
    if (leftStar)
        l.remove_suffix(1);
    if (rightStar)
        r.remove_suffix(1);
    const size_t n = std::min(l.size(), r.size());
    return compareText(l.substr(0, n), r.substr(0, n), caseInsensitive) == 0;
}

bool partialEqual(const ExprValue& left, const ExprValue& right, const CompareRules& rules) {
    if (left.isString() && right.isString()) {
        return partialEqual(left.stringValue(), right.stringValue(), rules.caseInsensitive);
    }
    return generalCompare(left, right, rules) == 0;
}

}  // namespace quorvel::engine
