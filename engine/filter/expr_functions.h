#pragma once

#include <optional>
#include <string_view>

#include "engine/filter/expr_node.h"
#include "engine/filter/expr_value.h"

namespace quorvel::engine {

class ExprEvaluator;

enum class ExprFunction {
    Upper,
    Lower,
    AnsiUpper,
    AnsiLower,
    Substring,
    Substr,
    Stuff,
    StrTran,
    AllTrim,
    Trim,
    TrimLeft,
    LTrim,
    TrimRight,
    RTrim,
    PadR,
    PadL,
    PadC,
    DToS,
    DTToS,
    Str,
    Val,
    Year,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    GetDate,
    Date,
    Time,
    If,
    IIf,
    Left,
    Right,
    Space,
    StrZero,
    Descend,
    Sum,
    Min,
    Max,
    Avg,
    Count,
    CountAll,  // COUNT(*)
};

// The function of this name (any case); COUNT(*) is not found by name.
std::optional<ExprFunction> findFunction(std::string_view name);

// Sets a parsed call's type and scope; a call without arguments (other than
// COUNT(*) and GETDATE) fails with "Type mismatch in expression".
void typeFunctionCall(TDBFExprNode& call);

// Computes a call on the evaluator's record.
ExprValue evaluateFunction(ExprEvaluator& evaluator, TDBFExprNode& call);

// The current local date and time as days from 30 December 1899.
double currentDateTime();

}  // namespace quorvel::engine
