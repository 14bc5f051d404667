#include "engine/filter/expr_node.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/filter/expr_text.h"

namespace quorvel::engine {

bool isCharacterType(FieldType t) {
    return t == FieldType::ftString || t == FieldType::ftFixedChar ||
           t == FieldType::ftWideString || t == FieldType::ftGuid;
}

bool isNumericType(FieldType t) {
    switch (t) {
        case FieldType::ftSmallint:
        case FieldType::ftInteger:
        case FieldType::ftWord:
        case FieldType::ftFloat:
        case FieldType::ftCurrency:
        case FieldType::ftBCD:
        case FieldType::ftAutoInc:
        case FieldType::ftLargeint:
            return true;
        default:
            return false;
    }
}

bool isTemporalType(FieldType t) {
    return t == FieldType::ftDate || t == FieldType::ftTime || t == FieldType::ftDateTime;
}

bool isMemoLikeType(FieldType t) {
    switch (t) {
        case FieldType::ftBlob:
        case FieldType::ftMemo:
        case FieldType::ftGraphic:
        case FieldType::ftFmtMemo:
        case FieldType::ftParadoxOle:
        case FieldType::ftDBaseOle:
        case FieldType::ftTypedBinary:
        case FieldType::ftOraBlob:
        case FieldType::ftOraClob:
            return true;
        default:
            return false;
    }
}

TDBFExprNode* TDbfFilterExpr::NewNode(NodeKind kind, ExprOperator op, ExprValue data,
                                      TDBFExprNode* left, TDBFExprNode* right) {
    auto node = std::make_unique<TDBFExprNode>();
    node->next = nodes_.empty() ? nullptr : nodes_.back().get();
    node->kind = kind;
    node->op = op;
    node->data = std::move(data);
    node->left = left;
    node->right = right;
    node->depth = 1 + std::max(left ? left->depth : 0, right ? right->depth : 0);
    node->scope = kind == NodeKind::Field ? ExprScope::Record : ExprScope::Constant;
    if (kind == NodeKind::Field) {
        const std::string name = ansiUpperText(node->data.stringValue());
        const ExprField* field = host_.findField(name);
        if (field == nullptr) {
            const std::string component = host_.componentName();
            throw EDatabaseError((component.empty() ? std::string() : component + ": ") +
                                 "Field '" + name + "' not found");
        }
        node->field = *field;
        node->dataType = field->dataType;
        node->dataSize = field->size;
    }
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

}  // namespace quorvel::engine
