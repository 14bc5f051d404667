#include "engine/filter/expr_parser.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/filter/expr_evaluator.h"
#include "engine/filter/expr_functions.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

namespace {

// Longest chain of nodes a compiled tree may have (a filter of hundreds of
// conditions joined by OR stays well below it).
constexpr int kMaxTreeDepth = 2000;

bool isWord(const Token& token, const char* word) {
    return token.kind == TokenKind::Symbol && asciiUpperText(token.text) == word;
}

bool isArithmetic(const Token& token, char op) {
    return token.kind == TokenKind::Arithmetic && token.text.size() == 1 && token.text[0] == op;
}

ExprOperator comparisonOperator(const std::string& text) {
    if (text == "=")
        return ExprOperator::Equal;
    if (text == "<>")
        return ExprOperator::NotEqual;
    if (text == ">=")
        return ExprOperator::GreaterOrEqual;
    if (text == "<=")
        return ExprOperator::LessOrEqual;
    if (text == ">")
        return ExprOperator::Greater;
    return ExprOperator::Less;
}

[[noreturn]] void typeMismatch() {
    throw EDatabaseError("Type mismatch in expression");
}

// Memo-like and raw-bytes values can only be tested for Null (and a memo
// matched with LIKE); every other use is refused.
void requirePlainOperand(const TDBFExprNode* node) {
    if (node != nullptr &&
        (isMemoLikeType(node->dataType) || node->dataType == FieldType::ftBytes)) {
        typeMismatch();
    }
}

// Operators whose value is always a Boolean: a root of these is decided by
// the record test alone.
bool givesTruthOnly(const TDBFExprNode& node) {
    if (node.kind != NodeKind::Operator)
        return false;
    switch (node.op) {
        case ExprOperator::And:
        case ExprOperator::Or:
        case ExprOperator::Not:
        case ExprOperator::Equal:
        case ExprOperator::In:
        case ExprOperator::Like:
            return true;
        default:
            return false;
    }
}

[[noreturn]] void tooComplex() {
    throw EDatabaseError("Filter expression too complex");
}

}  // namespace

void TDbfExprParser::Prepare(const std::string& text, unsigned filterOptions,
                             unsigned parserOptions) {
    parserOptions_ = parserOptions;
    filterOptions_ = filterOptions;
    root_ = nullptr;
    recordTest_.reset();  // before the nodes it refers to go
    scanner_.reset();
    store_ = std::make_unique<TDbfFilterExpr>(host_, filterOptions, parserOptions);
    source_ = text;
    nesting_ = 0;
    lastValue_ = ExprValue::null();
    lastIsTruth_ = false;
    dateFormat_ = host_.shortDateFormat();
    try {
        scanner_ = std::make_unique<TDbfExprScanner>(source_);
        scanner_->next();
        TDBFExprNode* expression = nullptr;
        if (scanner_->current().kind != TokenKind::End)
            expression = parseExpression();
        if (expression != nullptr) {
            if (scanner_->current().kind != TokenKind::End) {
                throw EDatabaseError("Filter expression incorrectly terminated");
            }
            if (expression->scope == ExprScope::Aggregate) {
                throw EDatabaseError("Aggregate expressions not allowed in filters");
            }
            if (expression->dataType != FieldType::ftBoolean) {
                throw EDatabaseError("Incorrectly formed filter expression");
            }
            // A filter that cannot be computed should fail when it is switched
            // on, not on some later record. Without a current record there is
            // nothing to compute it on.
            if (host_.recordBytes() != nullptr) {
                ExprEvaluator evaluator(host_.recordBytes(), host_.trimCType(), filterOptions_,
                                        dateFormat_);
                lastValue_ = evaluator.evaluate(*expression);
            }
        }
        if (expression != nullptr && givesTruthOnly(*expression)) {
            recordTest_ = std::make_unique<RecordTest>(*expression, filterOptions_);
        }
        root_ = expression;
    } catch (...) {
        root_ = nullptr;
        recordTest_.reset();
        store_.reset();
        scanner_.reset();
        throw;
    }
    scanner_.reset();
}

ExprValue TDbfExprParser::Evaluate() {
    lastIsTruth_ = false;
    if (root_ == nullptr) {
        lastValue_ = ExprValue::null();
        return lastValue_;
    }
    ExprEvaluator evaluator(host_.recordBytes(), host_.trimCType(), filterOptions_, dateFormat_);
    ExprValue value = evaluator.evaluate(*root_);
    // The value may borrow record bytes; the kept copy must not.
    lastValue_ = value.isString() ? ExprValue::text(std::string(value.stringValue())) : value;
    return value;
}

bool TDbfExprParser::EvaluateAsBoolean() {
    return PassesRecord(host_.recordBytes(), host_.trimCType());
}

bool TDbfExprParser::PassesRecord(const unsigned char* record, bool trimCType) {
    if (root_ == nullptr)
        return false;
    if (recordTest_ != nullptr) {
        // The root always gives a Boolean, so the record test decides alone.
        const bool passes = recordTest_->passes(record, trimCType, dateFormat_);
        rememberTruth(passes);
        return passes;
    }
    ExprEvaluator evaluator(record, trimCType, filterOptions_, dateFormat_);
    const ExprValue value = evaluator.evaluate(*root_);
    lastIsTruth_ = false;
    const bool passes = value.kind() == ValueKind::Boolean && value.boolValue();
    lastValue_ = ExprValue::boolean(passes);
    if (value.kind() != ValueKind::Boolean)
        lastValue_ = ExprValue::null();
    return passes;
}

void TDbfExprParser::rememberTruth(bool passes) {
    lastTruth_ = passes;
    lastIsTruth_ = true;
}

const ExprValue& TDbfExprParser::LastValue() const {
    if (lastIsTruth_) {
        lastValue_ = ExprValue::boolean(lastTruth_);
        lastIsTruth_ = false;
    }
    return lastValue_;
}

TDBFExprNode* TDbfExprParser::newNode(NodeKind kind, ExprOperator op, ExprValue data,
                                      TDBFExprNode* left, TDBFExprNode* right) {
    TDBFExprNode* node = store_->NewNode(kind, op, std::move(data), left, right);
    if (node->depth > kMaxTreeDepth)
        tooComplex();
    return node;
}

TDBFExprNode* TDbfExprParser::newConstant(ExprValue value, FieldType type) {
    TDBFExprNode* node =
        newNode(NodeKind::Constant, ExprOperator::None, std::move(value), nullptr, nullptr);
    node->dataType = type;
    node->scope = ExprScope::Constant;
    return node;
}

void TDbfExprParser::retype(TDBFExprNode& node, FieldType type, int size) {
    node.dataType = type;
    if (node.kind != NodeKind::Constant)
        return;
    node.dataSize = size;
    // A text constant met by a date or a number is read once, here, rather
    // than on every record; a text that does not read stays text and fails
    // when it is compared.
    if (!node.data.isString())
        return;
    double value = 0;
    if (isTemporalType(type) && parseDateText(node.data.stringValue(), dateFormat_, value)) {
        node.data = ExprValue::dateTime(value);
    } else if (isNumericType(type) && parseNumberText(node.data.stringValue(), value)) {
        node.data = ExprValue::number(value);
    }
}

void TDbfExprParser::combineScopes(TDBFExprNode& node, const TDBFExprNode& left,
                                   const TDBFExprNode& right) {
    const ExprScope l = left.scope;
    const ExprScope r = right.scope;
    if ((l == ExprScope::Record && r == ExprScope::Aggregate) ||
        (l == ExprScope::Aggregate && r == ExprScope::Record)) {
        throw EDatabaseError("Operation cannot mix aggregate value with record-varying value");
    }
    if (l == ExprScope::Constant && r == ExprScope::Constant) {
        node.scope = ExprScope::Constant;
    } else if (l == ExprScope::Aggregate || r == ExprScope::Aggregate) {
        node.scope = ExprScope::Aggregate;
    } else {
        node.scope = ExprScope::Record;
    }
}

TDBFExprNode* TDbfExprParser::newBinary(ExprOperator op, TDBFExprNode* left, TDBFExprNode* right) {
    requirePlainOperand(left);
    requirePlainOperand(right);
    TDBFExprNode* node = newNode(NodeKind::Operator, op, ExprValue(), left, right);
    node->dataType = FieldType::ftBoolean;
    combineScopes(*node, *left, *right);
    return node;
}

TDBFExprNode* TDbfExprParser::newComparison(ExprOperator op, TDBFExprNode* left,
                                            TDBFExprNode* right) {
    const bool memoLike = op == ExprOperator::Like && isMemoLikeType(left->dataType);
    if (!memoLike)
        requirePlainOperand(left);
    requirePlainOperand(right);
    if (memoLike) {
        if (right->kind == NodeKind::Constant)
            retype(*right, FieldType::ftString, right->dataSize);
    } else if (left->kind == NodeKind::Field && right->kind == NodeKind::Constant) {
        retype(*right, left->dataType, left->dataSize);
    } else if (right->kind == NodeKind::Field && left->kind == NodeKind::Constant) {
        retype(*left, right->dataType, right->dataSize);
    }
    if (isTemporalType(left->dataType) && isCharacterType(right->dataType)) {
        retype(*right, left->dataType, right->dataSize);
    } else if (isTemporalType(right->dataType) && isCharacterType(left->dataType)) {
        retype(*left, right->dataType, left->dataSize);
    }
    TDBFExprNode* node = newNode(NodeKind::Operator, op, ExprValue(), left, right);
    node->dataType = FieldType::ftBoolean;
    combineScopes(*node, *left, *right);
    return node;
}

TDBFExprNode* TDbfExprParser::newArithmetic(ExprOperator op, TDBFExprNode* left,
                                            TDBFExprNode* right) {
    if (!extended())
        throw EDatabaseError("Arithmetic in filter expressions not supported");
    const FieldType lt = left->dataType;
    const FieldType rt = right->dataType;
    FieldType result = FieldType::ftUnknown;
    if (isNumericType(lt) && isNumericType(rt)) {
        result = FieldType::ftFloat;
    } else if (isCharacterType(lt) && isCharacterType(rt) && op == ExprOperator::Add) {
        result = FieldType::ftString;
    } else if (isTemporalType(lt) && isNumericType(rt) && op == ExprOperator::Add) {
        result = FieldType::ftDateTime;
    } else if (isTemporalType(lt) && isNumericType(rt) && op == ExprOperator::Subtract) {
        result = lt;
    } else if (isTemporalType(lt) && isTemporalType(rt) && op == ExprOperator::Subtract) {
        result = FieldType::ftFloat;
    } else if (isCharacterType(lt) && isTemporalType(rt) && op == ExprOperator::Subtract) {
        result = FieldType::ftFloat;
        retype(*left, rt, left->dataSize);
    } else if (isCharacterType(lt) && left->kind == NodeKind::Constant && isNumericType(rt)) {
        result = FieldType::ftUnknown;
        retype(*left, FieldType::ftDateTime, left->dataSize);
    } else {
        typeMismatch();
    }
    TDBFExprNode* node = newNode(NodeKind::Operator, op, ExprValue(), left, right);
    node->dataType = result;
    combineScopes(*node, *left, *right);
    return node;
}

[[noreturn]] void TDbfExprParser::failExpected(const char* what) {
    throw EDatabaseError(std::string(what) + " expected but " + scanner_->tokenName() + " found");
}

void TDbfExprParser::expect(TokenKind kind, const char* what) {
    if (scanner_->current().kind != kind)
        failExpected(what);
}

TDBFExprNode* TDbfExprParser::parseExpression() {
    TDBFExprNode* left = parseConjunction();
    while (isWord(scanner_->current(), "OR")) {
        scanner_->next();
        left = newBinary(ExprOperator::Or, left, parseConjunction());
    }
    return left;
}

TDBFExprNode* TDbfExprParser::parseConjunction() {
    TDBFExprNode* left = parseNegation();
    while (isWord(scanner_->current(), "AND")) {
        scanner_->next();
        left = newBinary(ExprOperator::And, left, parseNegation());
    }
    return left;
}

TDBFExprNode* TDbfExprParser::parseNegation() {
    if (!isWord(scanner_->current(), "NOT"))
        return parseComparison();
    scanner_->next();
    TDBFExprNode* operand = parseComparison();
    requirePlainOperand(operand);
    TDBFExprNode* node =
        newNode(NodeKind::Operator, ExprOperator::Not, ExprValue(), operand, nullptr);
    node->dataType = FieldType::ftBoolean;
    node->scope = operand->scope;
    return node;
}

TDBFExprNode* TDbfExprParser::parseComparison() {
    TDBFExprNode* left = parseSum();
    const Token& token = scanner_->current();
    switch (token.kind) {
        case TokenKind::Comparison: {
            const ExprOperator op = comparisonOperator(token.text);
            scanner_->next();
            return newComparison(op, left, parseSum());
        }
        case TokenKind::Like:
            scanner_->next();
            return newComparison(ExprOperator::Like, left, parseSum());
        case TokenKind::IsNull:
        case TokenKind::IsNotNull: {
            const ExprOperator op =
                token.kind == TokenKind::IsNull ? ExprOperator::IsNull : ExprOperator::IsNotNull;
            scanner_->next();
            TDBFExprNode* node = newNode(NodeKind::Operator, op, ExprValue(), left, nullptr);
            node->dataType = FieldType::ftBoolean;
            node->scope = left->scope;
            return node;
        }
        case TokenKind::In: {
            scanner_->next();
            expect(TokenKind::LeftParen, "'('");
            scanner_->next();
            if (scanner_->current().kind == TokenKind::RightParen) {
                throw EDatabaseError("IN predicate list may not be empty");
            }
            requirePlainOperand(left);
            TDBFExprNode* node =
                newNode(NodeKind::Operator, ExprOperator::In, ExprValue(), left, nullptr);
            parseArgumentList(node->args, false);
            for (TDBFExprNode* item : node->args) {
                requirePlainOperand(item);
                if (isTemporalType(left->dataType))
                    retype(*item, left->dataType, item->dataSize);
                node->depth = std::max(node->depth, item->depth + 1);
            }
            if (node->depth > kMaxTreeDepth)
                tooComplex();
            node->dataType = FieldType::ftBoolean;
            node->scope = left->scope;
            return node;
        }
        default:
            return left;
    }
}

TDBFExprNode* TDbfExprParser::parseSum() {
    TDBFExprNode* left = parseProduct();
    for (;;) {
        const Token& token = scanner_->current();
        if (isArithmetic(token, '+') || isArithmetic(token, '-')) {
            const ExprOperator op =
                token.text[0] == '+' ? ExprOperator::Add : ExprOperator::Subtract;
            scanner_->next();
            left = newArithmetic(op, left, parseProduct());
        } else {
            return left;
        }
    }
}

TDBFExprNode* TDbfExprParser::parseProduct() {
    TDBFExprNode* left = parsePrimary();
    for (;;) {
        const Token& token = scanner_->current();
        if (isArithmetic(token, '*') || isArithmetic(token, '/')) {
            const ExprOperator op =
                token.text[0] == '*' ? ExprOperator::Multiply : ExprOperator::Divide;
            scanner_->next();
            left = newArithmetic(op, left, parsePrimary());
        } else {
            return left;
        }
    }
}

void TDbfExprParser::parseArgumentList(std::vector<TDBFExprNode*>& into, bool allowEmpty) {
    // The current token follows the "(".
    if (allowEmpty && scanner_->current().kind == TokenKind::RightParen) {
        scanner_->next();
        return;
    }
    if (++nesting_ > kMaxDepth)
        tooComplex();
    for (;;) {
        into.push_back(parseExpression());
        const TokenKind kind = scanner_->current().kind;
        if (kind == TokenKind::Comma) {
            scanner_->next();
        } else if (kind == TokenKind::RightParen) {
            scanner_->next();
            break;
        } else if (kind == TokenKind::End) {
            failExpected("')'");
        } else {
            failExpected("')' or ','");
        }
    }
    --nesting_;
}

TDBFExprNode* TDbfExprParser::parseFunctionCall() {
    const std::string name = scanner_->current().text;
    ExprFunction function = *findFunction(name);
    scanner_->next();  // the name
    scanner_->next();  // "("
    std::vector<TDBFExprNode*> args;
    if (function == ExprFunction::Count && isArithmetic(scanner_->current(), '*')) {
        function = ExprFunction::CountAll;
        scanner_->next();
        expect(TokenKind::RightParen, "')'");
        scanner_->next();
    } else {
        parseArgumentList(args, true);
    }
    for (TDBFExprNode* arg : args)
        requirePlainOperand(arg);
    TDBFExprNode* node = newNode(
        NodeKind::Function, ExprOperator::None,
        ExprValue::text(function == ExprFunction::CountAll ? "COUNT(*)" : name), nullptr, nullptr);
    node->function = function;
    node->args = std::move(args);
    for (TDBFExprNode* arg : node->args)
        node->depth = std::max(node->depth, arg->depth + 1);
    if (node->depth > kMaxTreeDepth)
        tooComplex();
    typeFunctionCall(*node);
    // GETDATE() is a constant: the moment the filter was compiled.
    if (function == ExprFunction::GetDate && node->args.empty()) {
        node->data = ExprValue::dateTime(currentDateTime());
    }
    return node;
}

TDBFExprNode* TDbfExprParser::parsePrimary() {
    const Token& token = scanner_->current();
    switch (token.kind) {
        case TokenKind::Symbol: {
            if (extended() && findFunction(token.text) &&
                scanner_->peekAfterBlanks(token.end) == '(') {
                return parseFunctionCall();
            }
            const std::string word = asciiUpperText(token.text);
            TDBFExprNode* node = nullptr;
            if (word == "NULL") {
                node = newConstant(ExprValue::null(), FieldType::ftUnknown);
            } else if (word == "TRUE" || word == "FALSE") {
                // A Boolean constant has no type of its own: it takes one
                // from what it is compared with, so "TRUE" alone is not a
                // well-formed filter.
                node = newConstant(ExprValue::boolean(word == "TRUE"), FieldType::ftUnknown);
            } else {
                node = newNode(NodeKind::Field, ExprOperator::None, ExprValue::text(token.text),
                               nullptr, nullptr);
            }
            scanner_->next();
            return node;
        }
        case TokenKind::Name: {
            TDBFExprNode* node = newNode(NodeKind::Field, ExprOperator::None,
                                         ExprValue::text(token.text), nullptr, nullptr);
            scanner_->next();
            return node;
        }
        case TokenKind::Literal: {
            TDBFExprNode* node =
                newConstant(ExprValue::text(token.text),
                            token.isNumber ? FieldType::ftFloat : FieldType::ftString);
            scanner_->next();
            return node;
        }
        case TokenKind::LeftParen: {
            if (++nesting_ > kMaxDepth)
                tooComplex();
            scanner_->next();
            TDBFExprNode* inner = parseExpression();
            expect(TokenKind::RightParen, "')'");
            scanner_->next();
            --nesting_;
            return inner;
        }
        default:
            failExpected("Expression");
    }
}

std::unique_ptr<FilterExpression> makeFilterExpression(ExprHost& host) {
    return std::make_unique<TDbfExprParser>(host);
}

}  // namespace quorvel::engine
