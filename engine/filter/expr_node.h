#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/expr_host.h"
#include "engine/field_type.h"
#include "engine/filter/expr_value.h"

namespace quorvel::engine {

enum class NodeKind { Field, Constant, Operator, Function };

enum class ExprOperator {
    None,
    IsNull,
    IsNotNull,
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterOrEqual,
    LessOrEqual,
    Not,
    And,
    Or,
    Add,
    Subtract,
    Multiply,
    Divide,
    Like,
    In,
};

enum class ExprScope { Record, Aggregate, Constant };

enum class ExprFunction;  // expr_functions.h

// One node of a compiled filter expression.
struct TDBFExprNode {
    TDBFExprNode* next = nullptr;  // the node created just before this one
    NodeKind kind = NodeKind::Constant;
    ExprOperator op = ExprOperator::None;
    // Constant: its value. Field: the name as written. Function: the name.
    ExprValue data;
    TDBFExprNode* left = nullptr;
    TDBFExprNode* right = nullptr;
    FieldType dataType = FieldType::ftUnknown;
    int dataSize = 0;
    std::vector<TDBFExprNode*> args;  // IN items, function arguments
    ExprScope scope = ExprScope::Constant;
    // Field nodes: the field as resolved at compile time (a copy, so the tree
    // never points into the table's field list).
    ExprField field;
    ExprFunction function{};
    // Display width and decimals; functions set them on their own node when
    // they run, and STR, the PAD functions and DESCEND read them from their
    // argument.
    int width = 0;
    int decimals = 0;
    int depth = 1;  // longest path to a leaf, to bound evaluation's recursion
};

// Data-type groups of the filter language.
bool isCharacterType(FieldType type);
bool isNumericType(FieldType type);
bool isTemporalType(FieldType type);
bool isMemoLikeType(FieldType type);

// The node store of one compilation: every node lives here and all are freed
// together.
class TDbfFilterExpr {
  public:
    TDbfFilterExpr(ExprHost& host, unsigned filterOptions, unsigned parserOptions)
        : host_(host), filterOptions_(filterOptions), parserOptions_(parserOptions) {}

    // Creates a node and links it into the chain. A field node resolves its
    // name (upper-cased) among the table's fields, failing with the table's
    // "Field '%s' not found".
    TDBFExprNode* NewNode(NodeKind kind, ExprOperator op, ExprValue data, TDBFExprNode* left,
                          TDBFExprNode* right);

    ExprHost& host() const { return host_; }
    unsigned filterOptions() const { return filterOptions_; }
    unsigned parserOptions() const { return parserOptions_; }

  private:
    ExprHost& host_;
    unsigned filterOptions_;
    unsigned parserOptions_;
    std::vector<std::unique_ptr<TDBFExprNode>> nodes_;
};

}  // namespace quorvel::engine
