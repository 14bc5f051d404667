#pragma once

#include <optional>
#include <string>

#include "engine/filter/expr_compare.h"
#include "engine/filter/expr_node.h"
#include "engine/filter/expr_value.h"

namespace quorvel::engine {

// Walks a compiled tree against one record. Field values are read straight
// from the record bytes; character values borrow those bytes.
class ExprEvaluator {
  public:
    // The record and the date format are borrowed for the evaluator's lifetime.
    ExprEvaluator(const unsigned char* record, bool trimCType, unsigned filterOptions,
                  std::string_view dateFormat);

    ExprValue evaluate(TDBFExprNode& node);
    bool evaluateBoolean(TDBFExprNode& node) { return toBoolean(evaluate(node)); }
    // The same truth value as evaluateBoolean, but AND, OR, NOT and the
    // equality of character texts are decided without building values: the
    // shape of nearly every filter, tested once per record of a scan.
    bool test(TDBFExprNode& node);

    const CompareRules& rules() const { return rules_; }
    std::string_view dateFormat() const { return rules_.dateFormat; }

  private:
    enum class TextRead { NotText, Text, Null };
    // A character field or a text constant as characters, without a value
    // object; NotText for any other node.
    TextRead readText(const TDBFExprNode& node, std::string_view& text) const;
    ExprValue readField(const ExprField& field) const;
    ExprValue evaluateOperator(TDBFExprNode& node);
    ExprValue evaluateArithmetic(TDBFExprNode& node);
    // "+" of two texts, cut at the function results' longest text.
    // A left text of its own is taken over and appended to, not copied, so
    // a chain a+b+c+... builds its result in one string.
    ExprValue joinTexts(ExprValue left, const ExprValue& right) const;
    bool equal(const ExprValue& left, const ExprValue& right) const;
    // The equality of two character texts (Null as such); nullopt when an
    // operand is no character field or text constant.
    std::optional<bool> textEqual(const TDBFExprNode& left, const TDBFExprNode& right) const;

    const unsigned char* record_;
    bool trimCType_;
    bool partialCompare_;
    CompareRules rules_;
};

}  // namespace quorvel::engine
