#include "app/detail_lines.h"

#include "store/plain_tool_tip.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QStyledItemDelegate>

namespace quorvel::app {

namespace {

// Asks for no width of its own, so that a line is as wide as the list and a
// longer text is elided within it instead of widening the list's contents.
class ListWideLine : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(1);
        return size;
    }
};

void tipLines(QListWidget& lines, int first, int last) {
    for (int row = first; row <= last; ++row) {
        QListWidgetItem* line = lines.item(row);
        if (line == nullptr) {
            continue;
        }
        const QString tip = store::plainToolTip(line->text());
        if (line->toolTip() != tip) {
            line->setToolTip(tip);
        }
    }
}

}  // namespace

void showDetailLinesWhole(QListWidget& lines) {
    lines.setTextElideMode(Qt::ElideRight);
    lines.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines.setItemDelegate(new ListWideLine(&lines));
    QAbstractItemModel* model = lines.model();
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted, &lines,
        [&lines](const QModelIndex&, int first, int last) { tipLines(lines, first, last); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &lines,
                     [&lines](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
                         // A tip of its own changes nothing of the text.
                         if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
                             tipLines(lines, topLeft.row(), bottomRight.row());
                         }
                     });
}

}  // namespace quorvel::app
