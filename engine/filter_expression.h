#pragma once

#include <memory>
#include <string>

#include "engine/expr_host.h"

namespace quorvel::engine {

// Filter options of a table (FilterOptions).
enum FilterOption : unsigned {
    foCaseInsensitive = 1u << 0,
    foNoPartialCompare = 1u << 1,
};

// The expression object a table owns for its filter. The table compiles its
// filter text with Prepare and asks, record by record, whether it passes.
class FilterExpression {
  public:
    virtual ~FilterExpression() = default;
    // Compiles text (extended syntax always on); failures raise
    // EDatabaseError with the language's message. A text without tokens
    // compiles to no expression.
    virtual void Prepare(const std::string& text, unsigned filterOptions) = 0;
    // Whether a compiled expression is held.
    virtual bool HasExpression() const = 0;
    // Evaluates the compiled expression on the host's record: true only when
    // the value is Boolean True. Evaluation failures are raised.
    virtual bool EvaluateAsBoolean() = 0;
    // The same answer for these record bytes (deletion flag first, nullptr
    // for none) read with this trimming, as if the host held them: the
    // table's visibility test hands over the record it tests.
    virtual bool PassesRecord(const unsigned char* record, bool trimCType) = 0;
};

// Creates the expression object for a table.
std::unique_ptr<FilterExpression> makeFilterExpression(ExprHost& host);

}  // namespace quorvel::engine
