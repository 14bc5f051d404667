#include "engine/filter/expr_functions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/filter/expr_evaluator.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

struct FunctionName {
    const char* name;
    ExprFunction function;
};

constexpr FunctionName kFunctionNames[] = {
    {"UPPER", ExprFunction::Upper},
    {"LOWER", ExprFunction::Lower},
    {"ANSIUPPER", ExprFunction::AnsiUpper},
    {"ANSILOWER", ExprFunction::AnsiLower},
    {"SUBSTRING", ExprFunction::Substring},
    {"SUBSTR", ExprFunction::Substr},
    {"STUFF", ExprFunction::Stuff},
    {"STRTRAN", ExprFunction::StrTran},
    {"ALLTRIM", ExprFunction::AllTrim},
    {"TRIM", ExprFunction::Trim},
    {"TRIMLEFT", ExprFunction::TrimLeft},
    {"LTRIM", ExprFunction::LTrim},
    {"TRIMRIGHT", ExprFunction::TrimRight},
    {"RTRIM", ExprFunction::RTrim},
    {"PADR", ExprFunction::PadR},
    {"PADL", ExprFunction::PadL},
    {"PADC", ExprFunction::PadC},
    {"DTOS", ExprFunction::DToS},
    {"DTTOS", ExprFunction::DTToS},
    {"STR", ExprFunction::Str},
    {"VAL", ExprFunction::Val},
    {"YEAR", ExprFunction::Year},
    {"MONTH", ExprFunction::Month},
    {"DAY", ExprFunction::Day},
    {"HOUR", ExprFunction::Hour},
    {"MINUTE", ExprFunction::Minute},
    {"SECOND", ExprFunction::Second},
    {"GETDATE", ExprFunction::GetDate},
    {"DATE", ExprFunction::Date},
    {"TIME", ExprFunction::Time},
    {"IF", ExprFunction::If},
    {"IIF", ExprFunction::IIf},
    {"LEFT", ExprFunction::Left},
    {"RIGHT", ExprFunction::Right},
    {"SPACE", ExprFunction::Space},
    {"STRZERO", ExprFunction::StrZero},
    {"DESCEND", ExprFunction::Descend},
    {"SUM", ExprFunction::Sum},
    {"MIN", ExprFunction::Min},
    {"MAX", ExprFunction::Max},
    {"AVG", ExprFunction::Avg},
    {"COUNT", ExprFunction::Count},
};

// DESCEND of a date: this number minus the date's Julian day number, so that
// later dates sort first; a blank date gives the number itself.
constexpr int64_t kDescendDateBase = 5231808;

bool isAggregate(ExprFunction f) {
    switch (f) {
        case ExprFunction::Sum:
        case ExprFunction::Min:
        case ExprFunction::Max:
        case ExprFunction::Avg:
        case ExprFunction::Count:
        case ExprFunction::CountAll:
            return true;
        default:
            return false;
    }
}

[[noreturn]] void failArgumentCount(const char* name) {
    throw Exception(std::string("TDbfExprParser.Execute: Incorrect number of arguments in ") +
                    name + " call.");
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

// VAL: the longest beginning made of "+", "-", ".", digits, in which every
// sign or point is followed by a digit, read as far as it forms a number.
double leadingNumber(std::string_view text) {
    size_t n = 0;
    while (n < text.size()) {
        const char c = text[n];
        const bool digit = c >= '0' && c <= '9';
        const bool mark = c == '+' || c == '-' || c == '.';
        if (digit || (mark && n + 1 < text.size() && text[n + 1] >= '0' && text[n + 1] <= '9')) {
            ++n;
        } else {
            break;
        }
    }
    text = text.substr(0, n);
    size_t pos = 0;
    double sign = 1;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        sign = text[pos] == '-' ? -1 : 1;
        ++pos;
    }
    double value = 0;
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        any = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        double scale = 0.1;
        for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            value += (text[pos] - '0') * scale;
            scale /= 10;
            any = true;
        }
    }
    return any ? sign * value : 0;
}

struct Clock {
    int hour, minute, second;
};

Clock clockOf(double days) {
    const double fraction = days - std::floor(days);
    auto ms = static_cast<int64_t>(std::llround(fraction * 86400000.0));
    if (ms >= 86400000)
        ms = 86400000 - 1;
    const int64_t seconds = ms / 1000;
    return Clock{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                 static_cast<int>(seconds % 60)};
}

std::string twoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::string dateDigits(double days) {
    const DbfDate d = dateFromDayNumber(static_cast<int64_t>(std::floor(days)));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", d.year, d.month, d.day);
    return buffer;
}

// Evaluates the arguments of one call on demand.
class Call {
  public:
    Call(ExprEvaluator& evaluator, TDBFExprNode& node) : ev_(evaluator), node_(node) {}

    size_t count() const { return node_.args.size(); }
    TDBFExprNode& argNode(size_t i) const {
        if (i >= node_.args.size()) {
            throw EListError("List index out of bounds (" + std::to_string(i) + ")");
        }
        return *node_.args[i];
    }
    ExprValue value(size_t i) { return ev_.evaluate(argNode(i)); }
    std::string text(size_t i) { return toText(value(i), ev_.dateFormat()); }
    double number(size_t i) { return toNumber(value(i)); }
    int64_t whole(size_t i) { return truncateToInt64(number(i)); }
    double date(size_t i) { return toDateTime(value(i), ev_.dateFormat()); }
    std::string_view dateFormat() const { return ev_.dateFormat(); }

    // Sets the call's own display properties.
    void setWidth(int64_t width) { node_.width = clampTextLength(width); }
    void setSize(int size) { node_.dataSize = size; }
    void setDecimals(int decimals) { node_.decimals = decimals; }

  private:
    ExprEvaluator& ev_;
    TDBFExprNode& node_;
};

ExprValue textResult(Call& call, std::string text, bool setWidth = true) {
    if (setWidth)
        call.setWidth(static_cast<int64_t>(text.size()));
    return ExprValue::text(std::move(text));
}

// The text PADR, PADL and PADC pad: numbers as STR writes them, dates in the
// short date format.
std::string displayText(Call& call, size_t i) {
    const ExprValue v = call.value(i);
    const TDBFExprNode& arg = call.argNode(i);
    switch (v.kind()) {
        case ValueKind::Null:
            return std::string(static_cast<size_t>(clampTextLength(arg.dataSize)), ' ');
        case ValueKind::Integer:
            if (arg.decimals == 0)
                return std::to_string(v.intValue());
            [[fallthrough]];
        case ValueKind::Float: {
            const std::string s = formatFixed(toNumber(v), arg.width, arg.decimals);
            return std::string(trimLeft(trimRight(s)));
        }
        case ValueKind::DateTime:
            return formatDateTime(v.floatValue(), call.dateFormat());
        default:
            return toText(v, call.dateFormat());
    }
}

ExprValue pad(Call& call, ExprFunction f) {
    std::string text = displayText(call, 0);
    const int width = clampTextLength(call.whole(1));
    // An empty pad text gives no character to pad with: use a blank, as when
    // the argument is missing.
    char padChar = ' ';
    if (call.count() > 2) {
        const std::string padText = call.text(2);
        if (!padText.empty())
            padChar = padText[0];
    }
    if (static_cast<int>(text.size()) >= width) {
        text.resize(static_cast<size_t>(width));
    } else {
        const size_t missing = static_cast<size_t>(width) - text.size();
        const size_t before = f == ExprFunction::PadR   ? 0
                              : f == ExprFunction::PadL ? missing
                                                        : missing / 2;
        text = std::string(before, padChar) + text + std::string(missing - before, padChar);
    }
    return textResult(call, std::move(text));
}

ExprValue substr(Call& call) {
    if (call.count() < 2 || call.count() > 3)
        failArgumentCount("SUBSTR");
    const std::string s = call.text(0);
    int64_t start = call.whole(1);
    int64_t length = call.count() > 2 ? call.whole(2) : 0;
    call.setWidth(length);
    if (start > static_cast<int64_t>(s.size()))
        return ExprValue::text(std::string());
    if (start < 1)
        start = 1;
    const size_t from = static_cast<size_t>(start - 1);
    if (length < 1)
        return ExprValue::text(s.substr(from));
    return ExprValue::text(s.substr(from, static_cast<size_t>(length)));
}

ExprValue stuff(Call& call) {
    if (call.count() < 3 || call.count() > 4)
        failArgumentCount("STUFF");
    std::string s = call.text(0);
    const int64_t start = call.whole(1);
    const int64_t removeCount = call.whole(2);
    const std::string insert = call.count() > 3 ? call.text(3) : std::string();
    const auto length = static_cast<int64_t>(s.size());
    if (removeCount >= 1 && start >= 1 && start <= length) {
        s.erase(static_cast<size_t>(start - 1),
                static_cast<size_t>(std::min(removeCount, length - start + 1)));
    }
    const size_t at = start < 1 ? 0 : std::min(static_cast<size_t>(start - 1), s.size());
    s.insert(at, insert);
    return textResult(call, std::move(s));
}

ExprValue strtran(Call& call) {
    if (call.count() < 2 || call.count() > 5)
        failArgumentCount("STRTRAN");
    const std::string s = call.text(0);
    const std::string find = call.text(1);
    const std::string replacement = call.count() > 2 ? call.text(2) : std::string();
    const int64_t first = call.count() > 3 ? std::max<int64_t>(call.whole(3), 1) : 1;
    const int64_t count = call.count() > 4 ? call.whole(4) : 0;
    if (find.empty())
        return textResult(call, s);
    // One pass from left to right over the original text: an inserted
    // replacement is never searched again, so a replacement that contains
    // the search text cannot make this loop forever.
    std::string out;
    size_t pos = 0;
    int64_t occurrence = 0;
    int64_t replaced = 0;
    for (size_t hit = s.find(find); hit != std::string::npos; hit = s.find(find, pos)) {
        ++occurrence;
        out.append(s, pos, hit - pos);
        if (occurrence >= first && (count <= 0 || replaced < count)) {
            if (out.size() + replacement.size() > static_cast<size_t>(kMaxFunctionTextLength)) {
                out.append(replacement, 0,
                           static_cast<size_t>(kMaxFunctionTextLength) -
                               std::min(out.size(), static_cast<size_t>(kMaxFunctionTextLength)));
                return textResult(call, std::move(out));
            }
            out += replacement;
            ++replaced;
        } else {
            out += find;
        }
        pos = hit + find.size();
    }
    out.append(s, pos, std::string::npos);
    return textResult(call, std::move(out));
}

ExprValue str(Call& call) {
    const TDBFExprNode& arg = call.argNode(0);
    const ExprValue v = call.value(0);
    const int64_t width = call.count() > 1 ? call.whole(1) : arg.width;
    call.setWidth(call.count() > 1 ? width : arg.width);
    if (v.isNull())
        return ExprValue::text(std::string(static_cast<size_t>(clampTextLength(arg.width)), ' '));
    const int64_t decimals = call.count() > 2 ? call.whole(2) : arg.decimals;
    return ExprValue::text(formatFixed(toNumber(v), clampTextLength(width),
                                       static_cast<int>(std::clamp<int64_t>(decimals, 0, 18))));
}

ExprValue strzero(Call& call) {
    if (call.count() > 2)
        return ExprValue::empty();
    const int64_t n = call.whole(0);
    const int width = call.count() > 1 ? clampTextLength(call.whole(1)) : 10;
    call.setWidth(width);
    std::string text = std::to_string(n);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    }
    return ExprValue::text(std::move(text));
}

ExprValue descend(Call& call) {
    const TDBFExprNode& arg = call.argNode(0);
    call.setSize(arg.dataSize);
    call.setWidth(arg.width);
    call.setDecimals(arg.decimals);
    const ExprValue v = call.value(0);
    const auto numericResult = [&](ExprValue result) {
        call.setWidth(13);
        call.setDecimals(2);
        return result;
    };
    switch (v.kind()) {
        case ValueKind::Null:
            if (isTemporalType(arg.dataType)) {
                call.setWidth(10);
                return ExprValue::integer(kDescendDateBase);
            }
            if (isCharacterType(arg.dataType)) {
                return ExprValue::text(
                    std::string(static_cast<size_t>(clampTextLength(arg.width)), ' '));
            }
            if (isNumericType(arg.dataType))
                return numericResult(ExprValue::integer(0));
            if (arg.dataType == FieldType::ftBoolean)
                return ExprValue::boolean(false);
            throw Exception("Field type for DESCEND() not avaliable!");
        case ValueKind::DateTime:
            call.setWidth(10);
            return ExprValue::integer(kDescendDateBase - kJulianDayOfDateTimeBase -
                                      static_cast<int64_t>(std::floor(v.floatValue())));
        case ValueKind::String: {
            std::string text(v.stringValue());
            for (char& c : text) {
                const auto k = static_cast<unsigned char>(c);
                if (k != 0)
                    c = static_cast<char>(256 - k);
            }
            return ExprValue::text(std::move(text));
        }
        case ValueKind::Integer:
            return numericResult(ExprValue::integer(
                static_cast<int64_t>(0ULL - static_cast<uint64_t>(v.intValue()))));
        case ValueKind::Float:
            return numericResult(ExprValue::number(-v.floatValue()));
        case ValueKind::Boolean:
            return ExprValue::boolean(!v.boolValue());
        default:
            throw Exception("Non supported argument type in DESCEND() function!");
    }
}

ExprValue datePart(Call& call, ExprFunction f) {
    const double days = call.date(0);
    const DbfDate d = dateFromDayNumber(static_cast<int64_t>(std::floor(days)));
    const Clock t = clockOf(days);
    switch (f) {
        case ExprFunction::Year:
            call.setWidth(4);
            return ExprValue::integer(d.year);
        case ExprFunction::Month:
            call.setWidth(2);
            return ExprValue::integer(d.month);
        case ExprFunction::Day:
            call.setWidth(2);
            return ExprValue::integer(d.day);
        case ExprFunction::Hour:
            call.setWidth(2);
            return ExprValue::integer(t.hour);
        case ExprFunction::Minute:
            call.setWidth(2);
            return ExprValue::integer(t.minute);
        default:
            call.setWidth(2);
            return ExprValue::integer(t.second);
    }
}

ExprValue caseChange(Call& call, ExprFunction f) {
    const TDBFExprNode& arg = call.argNode(0);
    const ExprValue v = call.value(0);
    call.setSize(arg.dataSize);
    call.setWidth(arg.width);
    if (v.isNull())
        return ExprValue::text(
            std::string(static_cast<size_t>(clampTextLength(arg.dataSize)), ' '));
    const std::string text = toText(v, call.dateFormat());
    switch (f) {
        case ExprFunction::Upper:
            return ExprValue::text(asciiUpperText(text));
        case ExprFunction::Lower:
            return ExprValue::text(asciiLowerText(text));
        case ExprFunction::AnsiUpper:
            return ExprValue::text(ansiUpperText(text));
        default:
            return ExprValue::text(ansiLowerText(text));
    }
}

}  // namespace

std::optional<ExprFunction> findFunction(std::string_view name) {
    const std::string upper = asciiUpperText(name);
    for (const FunctionName& entry : kFunctionNames) {
        if (upper == entry.name)
            return entry.function;
    }
    return std::nullopt;
}

void typeFunctionCall(TDBFExprNode& call) {
    const ExprFunction f = call.function;
    if (call.args.empty() && f != ExprFunction::CountAll && f != ExprFunction::GetDate) {
        throw EDatabaseError("Type mismatch in expression");
    }
    call.scope = call.args.empty() ? ExprScope::Constant : call.args[0]->scope;
    call.dataType = FieldType::ftString;
    switch (f) {
        case ExprFunction::Sum:
        case ExprFunction::Avg:
            call.dataType = FieldType::ftFloat;
            break;
        case ExprFunction::Min:
        case ExprFunction::Max:
            call.dataType = call.args[0]->dataType;
            break;
        case ExprFunction::Count:
        case ExprFunction::CountAll:
        case ExprFunction::Year:
        case ExprFunction::Month:
        case ExprFunction::Day:
        case ExprFunction::Hour:
        case ExprFunction::Minute:
        case ExprFunction::Second:
            call.dataType = FieldType::ftInteger;
            break;
        case ExprFunction::Date:
            call.dataType = FieldType::ftDate;
            break;
        case ExprFunction::Time:
            call.dataType = FieldType::ftTime;
            break;
        case ExprFunction::GetDate:
            call.dataType = FieldType::ftDateTime;
            call.scope = ExprScope::Constant;
            break;
        default:
            break;
    }
    if (isAggregate(f))
        call.scope = ExprScope::Aggregate;
}

double currentDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const DbfDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return static_cast<double>(dayNumber(today)) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

ExprValue evaluateFunction(ExprEvaluator& evaluator, TDBFExprNode& node) {
    Call call(evaluator, node);
    const ExprFunction f = node.function;
    switch (f) {
        case ExprFunction::Upper:
        case ExprFunction::Lower:
        case ExprFunction::AnsiUpper:
        case ExprFunction::AnsiLower:
            return caseChange(call, f);
        case ExprFunction::Substring:
        case ExprFunction::Substr:
            return substr(call);
        case ExprFunction::Stuff:
            return stuff(call);
        case ExprFunction::StrTran:
            return strtran(call);
        case ExprFunction::AllTrim:
            return textResult(call, std::string(trimLeft(trimRight(call.text(0)))));
        case ExprFunction::Trim:
        case ExprFunction::TrimRight:
        case ExprFunction::RTrim:
            return textResult(call, std::string(trimRight(call.text(0))), false);
        case ExprFunction::TrimLeft:
        case ExprFunction::LTrim:
            return textResult(call, std::string(trimLeft(call.text(0))), false);
        case ExprFunction::PadR:
        case ExprFunction::PadL:
        case ExprFunction::PadC:
            return pad(call, f);
        case ExprFunction::DToS:
        case ExprFunction::DTToS: {
            const bool withTime = f == ExprFunction::DTToS;
            const int width = withTime ? 14 : 8;
            call.setSize(width);
            call.setWidth(width);
            const ExprValue v = call.value(0);
            if (v.kind() != ValueKind::DateTime ||
                !(v.floatValue() >= -693593.0 && v.floatValue() < 2958466.0)) {
                return ExprValue::text(std::string(static_cast<size_t>(width), ' '));
            }
            std::string text = dateDigits(v.floatValue());
            if (withTime) {
                const Clock t = clockOf(v.floatValue());
                text += twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second);
            }
            return ExprValue::text(std::move(text));
        }
        case ExprFunction::Str:
            return str(call);
        case ExprFunction::Val: {
            const TDBFExprNode& arg = call.argNode(0);
            const ExprValue v = call.value(0);
            if (v.isNull())
                throw EConvertError("Could not convert variant of type (Null) into type (String)");
            call.setWidth(std::min(arg.width, 10));
            const std::string text = toText(v, call.dateFormat());
            return ExprValue::number(leadingNumber(trimLeft(trimRight(text))));
        }
        case ExprFunction::Year:
        case ExprFunction::Month:
        case ExprFunction::Day:
        case ExprFunction::Hour:
        case ExprFunction::Minute:
        case ExprFunction::Second:
            return datePart(call, f);
        case ExprFunction::GetDate: {
            if (call.count() == 0)
                return node.data;  // fixed when compiled
            const std::string text = call.text(0);
            if (auto date = parseShortDate(text, call.dateFormat())) {
                return ExprValue::dateTime(static_cast<double>(dayNumber(*date)));
            }
            throw EConvertError("'" + text + "' is not a valid date");
        }
        case ExprFunction::Date:
            return ExprValue::integer(static_cast<int64_t>(std::floor(call.date(0))));
        case ExprFunction::Time: {
            const double days = call.date(0);
            return ExprValue::number(days - std::floor(days));
        }
        case ExprFunction::If:
        case ExprFunction::IIf: {
            const size_t chosen = toBoolean(call.value(0)) ? 1 : 2;
            ExprValue v = call.value(chosen);
            call.setWidth(call.argNode(chosen).width);
            call.setDecimals(call.argNode(chosen).decimals);
            return v;
        }
        case ExprFunction::Left:
        case ExprFunction::Right: {
            const std::string s = call.text(0);
            const int64_t n = call.whole(1);
            call.setWidth(n);
            if (n < 1)
                return ExprValue::text(std::string());
            const size_t take =
                std::min(static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(s.size()))),
                         s.size());
            return ExprValue::text(f == ExprFunction::Left ? s.substr(0, take)
                                                           : s.substr(s.size() - take));
        }
        case ExprFunction::Space: {
            const int n = clampTextLength(call.whole(0));
            call.setWidth(n);
            return ExprValue::text(std::string(static_cast<size_t>(n), ' '));
        }
        case ExprFunction::StrZero:
            return strzero(call);
        case ExprFunction::Descend:
            return descend(call);
        case ExprFunction::Sum:
        case ExprFunction::Min:
        case ExprFunction::Max:
        case ExprFunction::Avg:
        case ExprFunction::Count:
        case ExprFunction::CountAll:
            return ExprValue::empty();
    }
    return ExprValue::null();
}

}  // namespace quorvel::engine
