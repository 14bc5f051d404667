#include "engine/filter/expr_evaluator.h"

#include <cmath>
#include <cstring>

#include "engine/errors.h"
#include "engine/field_codec.h"
#include "engine/filter/expr_functions.h"
#include "engine/filter/expr_text.h"
#include "engine/filter_expression.h"

namespace quorvel::engine {

namespace {

int32_t readInt32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int32_t>(v);
}

int64_t readInt64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

}  // namespace

ExprEvaluator::ExprEvaluator(const unsigned char* record, bool trimCType, unsigned filterOptions,
                             std::string_view dateFormat)
    : record_(record),
      trimCType_(trimCType),
      partialCompare_((filterOptions & foNoPartialCompare) == 0) {
    rules_.caseInsensitive = (filterOptions & foCaseInsensitive) != 0;
    rules_.dateFormat = dateFormat;
}

ExprValue ExprEvaluator::readField(const ExprField& field) const {
    if (record_ == nullptr)
        return ExprValue::null();
    const unsigned char* p = record_ + field.offset;
    switch (field.letter) {
        case 'C':
            if (auto text = decodeCharField(p, field.length, trimCType_)) {
                return ExprValue::view(*text);
            }
            return ExprValue::null();
        case 'D':
            if (auto date = decodeDateField(p)) {
                return ExprValue::dateTime(static_cast<double>(dayNumber(*date)));
            }
            return ExprValue::null();
        case 'N':
        case 'F':
            if (field.decimals > 0) {
                if (auto number = decodeFloatField(p, field.length)) {
                    return ExprValue::number(*number);
                }
            } else if (auto number = decodeIntegerField(p, field.length)) {
                return ExprValue::integer(*number);
            }
            return ExprValue::null();
        case 'L':
            if (auto flag = decodeLogicalField(p))
                return ExprValue::boolean(*flag);
            return ExprValue::null();
        case 'I':
        case '+':
            if (field.length >= 4)
                return ExprValue::integer(readInt32(p));
            return ExprValue::null();
        case 'O':
            if (field.length >= 8) {
                double d = 0;
                const int64_t bits = readInt64(p);
                std::memcpy(&d, &bits, sizeof d);
                return ExprValue::number(d);
            }
            return ExprValue::null();
        case 'Y':
            if (field.length >= 8) {
                return ExprValue::number(static_cast<double>(readInt64(p)) / 10000.0);
            }
            return ExprValue::null();
        case 'T':
            if (field.length >= 8) {
                const int32_t julian = readInt32(p);
                if (julian == 0)
                    return ExprValue::null();
                const int32_t ms = readInt32(p + 4);
                return ExprValue::dateTime(static_cast<double>(julian - kJulianDayOfDateTimeBase) +
                                           ms / 86400000.0);
            }
            return ExprValue::null();
        default:
            // Memo references and engine-specific kinds: their contents are
            // not in the record, so they read as no value.
            return ExprValue::null();
    }
}

ExprEvaluator::TextRead ExprEvaluator::readText(const TDBFExprNode& node,
                                                std::string_view& text) const {
    if (node.kind == NodeKind::Constant) {
        if (!node.data.isString())
            return TextRead::NotText;
        text = node.data.stringValue();
        return TextRead::Text;
    }
    if (node.kind != NodeKind::Field || node.field.letter != 'C')
        return TextRead::NotText;
    if (record_ == nullptr)
        return TextRead::Null;
    if (auto value = decodeCharField(record_ + node.field.offset, node.field.length, trimCType_)) {
        text = *value;
        return TextRead::Text;
    }
    return TextRead::Null;
}

bool ExprEvaluator::equal(const ExprValue& left, const ExprValue& right) const {
    return partialCompare_ ? partialEqual(left, right, rules_)
                           : generalCompare(left, right, rules_) == 0;
}

std::optional<bool> ExprEvaluator::textEqual(const TDBFExprNode& left,
                                             const TDBFExprNode& right) const {
    std::string_view lt;
    std::string_view rt;
    const TextRead lr = readText(left, lt);
    if (lr == TextRead::NotText)
        return std::nullopt;
    const TextRead rr = readText(right, rt);
    if (rr == TextRead::NotText)
        return std::nullopt;
    if (lr == TextRead::Text && rr == TextRead::Text) {
        return partialCompare_
                   ? partialEqual(lt, rt, rules_.caseInsensitive)
                   : generalCompare(ExprValue::view(lt), ExprValue::view(rt), rules_) == 0;
    }
    return lr == rr;  // Null equals Null only
}

bool ExprEvaluator::test(TDBFExprNode& node) {
    if (node.kind == NodeKind::Operator) {
        switch (node.op) {
            case ExprOperator::And:
                return test(*node.left) && test(*node.right);
            case ExprOperator::Or:
                return test(*node.left) || test(*node.right);
            case ExprOperator::Not:
                return !test(*node.left);
            case ExprOperator::Equal:
                if (const std::optional<bool> same = textEqual(*node.left, *node.right)) {
                    return *same;
                }
                break;
            default:
                break;
        }
    }
    return evaluateBoolean(node);
}

ExprValue ExprEvaluator::evaluate(TDBFExprNode& node) {
    switch (node.kind) {
        case NodeKind::Field:
            return readField(node.field);
        case NodeKind::Constant:
            // Strings are lent from the tree: no copy per record.
            if (node.data.isString())
                return ExprValue::view(node.data.stringValue());
            return node.data;
        case NodeKind::Operator:
            return evaluateOperator(node);
        case NodeKind::Function:
            return evaluateFunction(*this, node);
    }
    return ExprValue::null();
}

ExprValue ExprEvaluator::evaluateOperator(TDBFExprNode& node) {
    switch (node.op) {
        case ExprOperator::And:
            return ExprValue::boolean(evaluateBoolean(*node.left) && evaluateBoolean(*node.right));
        case ExprOperator::Or:
            return ExprValue::boolean(evaluateBoolean(*node.left) || evaluateBoolean(*node.right));
        case ExprOperator::Not:
            return ExprValue::boolean(!evaluateBoolean(*node.left));
        case ExprOperator::IsNull:
            return ExprValue::boolean(evaluate(*node.left).isNull());
        case ExprOperator::IsNotNull:
            return ExprValue::boolean(!evaluate(*node.left).isNull());
        case ExprOperator::Equal: {
            // The common filter, a character field against a text constant,
            // is decided on the record bytes without building values.
            if (const std::optional<bool> same = textEqual(*node.left, *node.right)) {
                return ExprValue::boolean(*same);
            }
            const ExprValue l = evaluate(*node.left);
            return ExprValue::boolean(equal(l, evaluate(*node.right)));
        }
        case ExprOperator::NotEqual:
        case ExprOperator::Greater:
        case ExprOperator::Less:
        case ExprOperator::GreaterOrEqual:
        case ExprOperator::LessOrEqual: {
            const ExprValue l = evaluate(*node.left);
            const int c = generalCompare(l, evaluate(*node.right), rules_);
            switch (node.op) {
                case ExprOperator::NotEqual:
                    return ExprValue::boolean(c != 0);
                case ExprOperator::Greater:
                    return ExprValue::boolean(c > 0);
                case ExprOperator::Less:
                    return ExprValue::boolean(c < 0);
                case ExprOperator::GreaterOrEqual:
                    return ExprValue::boolean(c >= 0);
                default:
                    return ExprValue::boolean(c <= 0);
            }
        }
        case ExprOperator::In: {
            std::string_view lt;
            if (partialCompare_ && readText(*node.left, lt) == TextRead::Text) {
                bool allText = true;
                for (TDBFExprNode* item : node.args) {
                    std::string_view it;
                    if (readText(*item, it) != TextRead::Text) {
                        allText = false;
                        break;
                    }
                    if (partialEqual(lt, it, rules_.caseInsensitive)) {
                        return ExprValue::boolean(true);
                    }
                }
                if (allText)
                    return ExprValue::boolean(false);
            }
            const ExprValue l = evaluate(*node.left);
            for (TDBFExprNode* item : node.args) {
                if (equal(l, evaluate(*item)))
                    return ExprValue::boolean(true);
            }
            return ExprValue::boolean(false);
        }
        case ExprOperator::Like: {
            std::string_view lt;
            std::string_view rt;
            const TextRead lr = readText(*node.left, lt);
            if (lr == TextRead::Null)
                return ExprValue::boolean(false);
            if (lr == TextRead::Text && readText(*node.right, rt) == TextRead::Text) {
                return ExprValue::boolean(likeMatch(lt, rt, rules_.caseInsensitive));
            }
            const ExprValue l = evaluate(*node.left);
            if (l.isNull())
                return ExprValue::boolean(false);
            const ExprValue r = evaluate(*node.right);
            if (r.isNull())
                return ExprValue::boolean(false);
            if (l.isString() && r.isString()) {
                return ExprValue::boolean(
                    likeMatch(l.stringValue(), r.stringValue(), rules_.caseInsensitive));
            }
            return ExprValue::boolean(likeMatch(toText(l, rules_.dateFormat),
                                                toText(r, rules_.dateFormat),
                                                rules_.caseInsensitive));
        }
        case ExprOperator::Add:
        case ExprOperator::Subtract:
        case ExprOperator::Multiply:
        case ExprOperator::Divide:
            return evaluateArithmetic(node);
        case ExprOperator::None:
            break;
    }
    return ExprValue::null();
}

namespace {

ExprValue combineNumbers(ExprOperator op, double a, double b) {
    switch (op) {
        case ExprOperator::Add:
            return ExprValue::number(a + b);
        case ExprOperator::Subtract:
            return ExprValue::number(a - b);
        case ExprOperator::Multiply:
            return ExprValue::number(a * b);
        default:
            if (b == 0) {
                throw Exception(a == 0 ? "Invalid floating point operation"
                                       : "Floating point division by zero");
            }
            return ExprValue::number(a / b);
    }
}

}  // namespace

ExprValue ExprEvaluator::joinTexts(ExprValue left, const ExprValue& right) const {
    // Cut at the longest text a function builds, so that joining a long text
    // to itself over and over stays cheap.
    constexpr auto kMax = static_cast<size_t>(kMaxFunctionTextLength);
    std::string joined =
        left.isString() ? std::move(left).takeText() : toText(left, rules_.dateFormat);
    if (joined.size() > kMax) {
        joined.resize(kMax);
    }
    if (joined.size() < kMax) {
        const size_t room = kMax - joined.size();
        if (right.isString()) {
            joined.append(right.stringValue().substr(0, room));
        } else {
            joined.append(toText(right, rules_.dateFormat), 0, room);
        }
    }
    return ExprValue::text(std::move(joined));
}

ExprValue ExprEvaluator::evaluateArithmetic(TDBFExprNode& node) {
    ExprValue l = evaluate(*node.left);
    const ExprValue r = evaluate(*node.right);
    // A missing value makes the result missing, as a blank field compared
    // after a calculation should simply not match.
    if (l.isNull() || r.isNull())
        return ExprValue::null();
    // The compile-time type says what the operands are: two texts are joined,
    // a date moves by a number of days, numbers are combined (a number
    // literal's text is read as a number here).
    if (isCharacterType(node.dataType)) {
        return joinTexts(std::move(l), r);
    }
    const bool leftTemporal = isTemporalType(node.left->dataType);
    const bool rightTemporal = isTemporalType(node.right->dataType);
    if (leftTemporal && !rightTemporal &&
        (node.op == ExprOperator::Add || node.op == ExprOperator::Subtract)) {
        const double days = toDateTime(l, rules_.dateFormat);
        const double delta = toNumber(r);
        return ExprValue::dateTime(node.op == ExprOperator::Add ? days + delta : days - delta);
    }
    if (leftTemporal || rightTemporal) {
        const double a = leftTemporal ? toDateTime(l, rules_.dateFormat) : toNumber(l);
        const double b = rightTemporal ? toDateTime(r, rules_.dateFormat) : toNumber(r);
        return combineNumbers(node.op, a, b);
    }
    if (l.kind() == ValueKind::Integer && r.kind() == ValueKind::Integer &&
        node.op != ExprOperator::Divide) {
        int64_t result = 0;
        bool overflow = false;
        switch (node.op) {
            case ExprOperator::Add:
                overflow = __builtin_add_overflow(l.intValue(), r.intValue(), &result);
                break;
            case ExprOperator::Subtract:
                overflow = __builtin_sub_overflow(l.intValue(), r.intValue(), &result);
                break;
            default:
                overflow = __builtin_mul_overflow(l.intValue(), r.intValue(), &result);
        }
        if (!overflow)
            return ExprValue::integer(result);
    }
    return combineNumbers(node.op, toNumber(l), toNumber(r));
}

}  // namespace quorvel::engine
