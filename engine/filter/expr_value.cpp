#include "engine/filter/expr_value.h"

#include <cmath>
#include <cstdlib>

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

// Day numbers of 1 January 0001 and 31 December 9999.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958466;  // exclusive: the end of 31 December 9999

const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null:
            return "Null";
        case ValueKind::Empty:
            return "Empty";
        case ValueKind::Boolean:
            return "Boolean";
        case ValueKind::Integer:
            return "Int64";
        case ValueKind::Float:
            return "Double";
        case ValueKind::String:
            return "String";
        case ValueKind::DateTime:
            return "Date";
    }
    return "Unknown";
}

[[noreturn]] void failCast(ValueKind from, const char* to) {
    throw EConvertError(std::string("Could not convert variant of type (") + kindName(from) +
                        ") into type (" + to + ")");
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

}  // namespace

ExprValue& ExprValue::operator=(const ExprValue& other) {
    if (this == &other)
        return *this;
    kind_ = other.kind_;
    bool_ = other.bool_;
    int_ = other.int_;
    float_ = other.float_;
    owns_ = other.owns_;
    if (owns_) {
        owned_ = other.owned_;
        view_ = owned_;
    } else {
        owned_.clear();
        view_ = other.view_;
    }
    return *this;
}

ExprValue& ExprValue::operator=(ExprValue&& other) noexcept {
    if (this == &other)
        return *this;
    kind_ = other.kind_;
    bool_ = other.bool_;
    int_ = other.int_;
    float_ = other.float_;
    owns_ = other.owns_;
    if (owns_) {
        // A short string moves by copy, so the view is re-seated either way.
        owned_ = std::move(other.owned_);
        view_ = owned_;
    } else {
        view_ = other.view_;
    }
    return *this;
}

ExprValue ExprValue::empty() {
    ExprValue v;
    v.kind_ = ValueKind::Empty;
    return v;
}

ExprValue ExprValue::boolean(bool value) {
    ExprValue v;
    v.kind_ = ValueKind::Boolean;
    v.bool_ = value;
    return v;
}

ExprValue ExprValue::integer(int64_t value) {
    ExprValue v;
    v.kind_ = ValueKind::Integer;
    v.int_ = value;
    return v;
}

ExprValue ExprValue::number(double value) {
    ExprValue v;
    v.kind_ = ValueKind::Float;
    v.float_ = value;
    return v;
}

ExprValue ExprValue::dateTime(double days) {
    ExprValue v;
    v.kind_ = ValueKind::DateTime;
    v.float_ = days;
    return v;
}

ExprValue ExprValue::view(std::string_view text) {
    ExprValue v;
    v.kind_ = ValueKind::String;
    v.view_ = text;
    return v;
}

ExprValue ExprValue::text(std::string text) {
    ExprValue v;
    v.kind_ = ValueKind::String;
    v.owns_ = true;
    v.owned_ = std::move(text);
    v.view_ = v.owned_;
    return v;
}

std::string ExprValue::takeText() && {
    if (!owns_) {
        return std::string(view_);
    }
    std::string text = std::move(owned_);
    owned_.clear();
    view_ = owned_;
    return text;
}

bool parseNumberText(std::string_view text, double& out) {
    text = trimBlanks(text);
    if (text.empty() || text.size() > 400)
        return false;
    // Numbers in filter texts always use "." whatever the user's locale;
    // strtod would follow the C locale, which the program never changes.
    std::string copy(text);
    for (char c : copy) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) {
            return false;
        }
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return false;
    out = value;
    return true;
}

bool parseDateText(std::string_view text, std::string_view dateFormat, double& out) {
    if (auto date = parseShortDate(text, dateFormat)) {
        out = static_cast<double>(dayNumber(*date));
        return true;
    }
    const std::string_view digits = trimBlanks(text);
    if (digits.size() == 8 && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto number = [&](size_t from, size_t count) {
            int n = 0;
            for (size_t i = from; i < from + count; ++i)
                n = n * 10 + (digits[i] - '0');
            return n;
        };
        const DbfDate date{number(0, 4), number(4, 2), number(6, 2)};
        if (isValidDate(date)) {
            out = static_cast<double>(dayNumber(date));
            return true;
        }
    }
    return false;
}

bool toBoolean(const ExprValue& value) {
    switch (value.kind()) {
        case ValueKind::Boolean:
            return value.boolValue();
        case ValueKind::Empty:
            return false;
        case ValueKind::Integer:
            return value.intValue() != 0;
        case ValueKind::Float:
        case ValueKind::DateTime:
            return value.floatValue() != 0;
        case ValueKind::String: {
            const std::string_view text = trimBlanks(value.stringValue());
            if (equalsIgnoringCase(text, "True"))
                return true;
            if (equalsIgnoringCase(text, "False"))
                return false;
            double number = 0;
            if (parseNumberText(text, number))
                return number != 0;
            break;
        }
        case ValueKind::Null:
            break;
    }
    failCast(value.kind(), "Boolean");
}

double toNumber(const ExprValue& value) {
    switch (value.kind()) {
        case ValueKind::Boolean:
            return value.boolValue() ? 1 : 0;
        case ValueKind::Empty:
            return 0;
        case ValueKind::Integer:
            return static_cast<double>(value.intValue());
        case ValueKind::Float:
        case ValueKind::DateTime:
            return value.floatValue();
        case ValueKind::String: {
            double number = 0;
            if (parseNumberText(value.stringValue(), number))
                return number;
            throw EConvertError("'" + std::string(value.stringValue()) +
                                "' is not a valid floating point value");
        }
        case ValueKind::Null:
            break;
    }
    failCast(value.kind(), "Double");
}

std::string formatDateTime(double days, std::string_view dateFormat) {
    if (!(days >= kFirstDay && days < kLastDay))
        return formatShortest(days);
    const double whole = std::floor(days);
    std::string text = formatShortDate(dateFromDayNumber(static_cast<int64_t>(whole)), dateFormat);
    const auto seconds = static_cast<int64_t>(std::llround((days - whole) * 86400.0));
    if (seconds > 0 && seconds < 86400) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        text += buffer;
    }
    return text;
}

std::string toText(const ExprValue& value, std::string_view dateFormat) {
    switch (value.kind()) {
        case ValueKind::Null:
        case ValueKind::Empty:
            return std::string();
        case ValueKind::Boolean:
            return value.boolValue() ? "True" : "False";
        case ValueKind::Integer:
            return std::to_string(value.intValue());
        case ValueKind::Float:
            return formatShortest(value.floatValue());
        case ValueKind::String:
            return std::string(value.stringValue());
        case ValueKind::DateTime:
            return formatDateTime(value.floatValue(), dateFormat);
    }
    return std::string();
}

double toDateTime(const ExprValue& value, std::string_view dateFormat) {
    double days = 0;
    switch (value.kind()) {
        case ValueKind::Null:
            failCast(value.kind(), "Date");
        case ValueKind::String:
            if (!parseDateText(value.stringValue(), dateFormat, days)) {
                throw EConvertError("'" + std::string(value.stringValue()) +
                                    "' is not a valid date");
            }
            return days;
        default:
            days = toNumber(value);
    }
    if (!(days >= kFirstDay && days < kLastDay)) {
        throw EConvertError("Invalid argument to date encode");
    }
    return days;
}

}  // namespace quorvel::engine
