#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::engine {

// The kinds of value a filter expression computes. Empty is the value of an
// aggregate name (and of STRZERO with too many arguments): no value at all,
// which reads as 0 or as the empty text, unlike Null.
enum class ValueKind { Null, Empty, Boolean, Integer, Float, String, DateTime };

// The Julian day number of 30 December 1899, day 0 of a date-time value.
inline constexpr int64_t kJulianDayOfDateTimeBase = 2415019;

// One value of an expression. A string either borrows its characters (record
// bytes, a constant of the compiled tree) or owns them; borrowing keeps field
// reads free of allocation while a record is tested. A date-time counts days
// from 30 December 1899, the fraction being the time of day.
class ExprValue {
  public:
    ExprValue() = default;
    ExprValue(const ExprValue& other) { *this = other; }
    ExprValue(ExprValue&& other) noexcept { *this = std::move(other); }
    ExprValue& operator=(const ExprValue& other);
    ExprValue& operator=(ExprValue&& other) noexcept;

    static ExprValue null() { return ExprValue(); }
    static ExprValue empty();
    static ExprValue boolean(bool value);
    static ExprValue integer(int64_t value);
    static ExprValue number(double value);
    static ExprValue dateTime(double days);
    // The characters must outlive the value.
    static ExprValue view(std::string_view text);
    static ExprValue text(std::string text);

    ValueKind kind() const { return kind_; }
    bool isNull() const { return kind_ == ValueKind::Null; }
    bool isString() const { return kind_ == ValueKind::String; }
    bool isNumber() const { return kind_ == ValueKind::Integer || kind_ == ValueKind::Float; }
    bool boolValue() const { return bool_; }
    int64_t intValue() const { return int_; }
    double floatValue() const { return float_; }  // Float and DateTime
    std::string_view stringValue() const { return view_; }
    // The characters as a string of their own: an owned text is handed over
    // without a copy (the value is left an empty string), a borrowed one is
    // copied.
    std::string takeText() &&;

  private:
    ValueKind kind_ = ValueKind::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double float_ = 0;
    bool owns_ = false;
    std::string_view view_;
    std::string owned_;
};

// Value conversions; failures raise EConvertError.
bool toBoolean(const ExprValue& value);
double toNumber(const ExprValue& value);
// Null gives the empty text. Dates are written in the short date format.
std::string toText(const ExprValue& value, std::string_view dateFormat);
// Days from 30 December 1899; a string is read in the short date format or
// as eight digits YYYYMMDD.
double toDateTime(const ExprValue& value, std::string_view dateFormat);

// Reading text without failing: nullopt-like results are reported by bool.
bool parseNumberText(std::string_view text, double& out);
bool parseDateText(std::string_view text, std::string_view dateFormat, double& out);

// The date written in the short date format, followed by hh:mm:ss when it has
// a time of day.
std::string formatDateTime(double days, std::string_view dateFormat);

}  // namespace quorvel::engine
