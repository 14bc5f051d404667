#include "browser/text_size_memo.h"

#include <QModelIndex>

namespace quorvel::browser {

QSize TextSizeMemo::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!remembering_) {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    const QPair<int, QString> key(index.column(), index.data(Qt::DisplayRole).toString());
    if (const auto known = sizes_.constFind(key); known != sizes_.constEnd()) {
        return *known;
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizes_.insert(key, size);
    return size;
}

}  // namespace quorvel::browser
