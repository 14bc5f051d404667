#pragma once

#include <QHash>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

namespace quorvel::browser {

// The item delegate of a list whose items differ only in their texts: while
// its columns are sized to their contents, a text's size hint in a column is
// worked out once, however many rows show that text (a product, a status or
// a date is shown by many). The hints are the delegate's own; nothing is
// kept once the sizing ends, so a change of font or style is never missed.
class TextSizeMemo : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Remembers the hints for as long as it lasts.
    class Sizing {
      public:
        explicit Sizing(TextSizeMemo& memo) : memo_(memo) { memo_.remembering_ = true; }
        ~Sizing() {
            memo_.remembering_ = false;
            memo_.sizes_.clear();
        }
        Sizing(const Sizing&) = delete;
        Sizing& operator=(const Sizing&) = delete;

      private:
        TextSizeMemo& memo_;
    };

  private:
    bool remembering_ = false;
    mutable QHash<QPair<int, QString>, QSize> sizes_;
};

}  // namespace quorvel::browser
