#include "browser/text_size_memo.h"

#include <QMetaType>
#include <QModelIndex>
#include <QVariant>

namespace quorvel::browser {

QSize TextSizeMemo::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!remembering_) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // Only a text is remembered: an item without one shows no text at all,
    // which sizes otherwise than an empty one.
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.isNull() || display.typeId() != QMetaType::QString) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    const QPair<int, QString> key(index.column(), display.toString());
    if (const auto known = sizes_.constFind(key); known != sizes_.constEnd()) {
        return *known;
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.insert(key, size);
    return size;
}

}  // namespace quorvel::browser
