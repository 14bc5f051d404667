#pragma once

#include <memory>
#include <string>

#include "engine/expr_host.h"
#include "engine/filter/expr_node.h"
#include "engine/filter/expr_record_test.h"
#include "engine/filter/expr_scanner.h"
#include "engine/filter/expr_value.h"
#include "engine/filter_expression.h"

namespace quorvel::engine {

// Parser options: function calls and arithmetic need the extended syntax.
enum ParserOption : unsigned {
    poExtendedSyntax = 1u << 0,
};

// A table's filter expression object: compiles a filter text once into a
// tree of nodes and evaluates that tree on the host's record.
class TDbfExprParser : public FilterExpression {
  public:
    // Nesting deeper than this (parentheses, calls, or the length of one
    // chain of operators) is refused instead of exhausting the stack.
    static constexpr int kMaxDepth = 200;

    explicit TDbfExprParser(ExprHost& host) : host_(host) {}

    // Compiles text, replacing the previous expression; failures raise
    // EDatabaseError (and, from the first evaluation, the evaluation's error).
    void Prepare(const std::string& text, unsigned filterOptions, unsigned parserOptions);
    // The compiled expression's value on the host's record; Null when none.
    ExprValue Evaluate();
    const ExprValue& LastValue() const;
    TDBFExprNode* Root() const { return root_; }

    // FilterExpression: always with the extended syntax.
    void Prepare(const std::string& text, unsigned filterOptions) override {
        Prepare(text, filterOptions, poExtendedSyntax);
    }
    bool HasExpression() const override { return root_ != nullptr; }
    bool EvaluateAsBoolean() override;
    bool PassesRecord(const unsigned char* record, bool trimCType) override;

  private:
    TDBFExprNode* parseExpression();
    TDBFExprNode* parseConjunction();
    TDBFExprNode* parseNegation();
    TDBFExprNode* parseComparison();
    TDBFExprNode* parseSum();
    TDBFExprNode* parseProduct();
    TDBFExprNode* parsePrimary();
    TDBFExprNode* parseFunctionCall();
    void parseArgumentList(std::vector<TDBFExprNode*>& into, bool allowEmpty);

    TDBFExprNode* newNode(NodeKind kind, ExprOperator op, ExprValue data, TDBFExprNode* left,
                          TDBFExprNode* right);
    TDBFExprNode* newConstant(ExprValue value, FieldType type);
    TDBFExprNode* newBinary(ExprOperator op, TDBFExprNode* left, TDBFExprNode* right);
    TDBFExprNode* newComparison(ExprOperator op, TDBFExprNode* left, TDBFExprNode* right);
    TDBFExprNode* newArithmetic(ExprOperator op, TDBFExprNode* left, TDBFExprNode* right);
    void combineScopes(TDBFExprNode& node, const TDBFExprNode& left, const TDBFExprNode& right);
    void retype(TDBFExprNode& constant, FieldType type, int size);
    void expect(TokenKind kind, const char* what);
    [[noreturn]] void failExpected(const char* what);
    bool extended() const { return (parserOptions_ & poExtendedSyntax) != 0; }

    // The truth of a record test, kept as a flag and made a value only when
    // asked for, so that testing a record builds no value.
    void rememberTruth(bool passes);

    ExprHost& host_;
    std::unique_ptr<TDbfFilterExpr> store_;
    // The compiled filter's record test; it refers to the nodes of store_.
    std::unique_ptr<RecordTest> recordTest_;
    std::unique_ptr<TDbfExprScanner> scanner_;
    std::string source_;
    unsigned filterOptions_ = 0;
    unsigned parserOptions_ = 0;
    int nesting_ = 0;
    TDBFExprNode* root_ = nullptr;
    mutable ExprValue lastValue_;
    mutable bool lastIsTruth_ = false;
    bool lastTruth_ = false;
    std::string dateFormat_;
};

}  // namespace quorvel::engine
