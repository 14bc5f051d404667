#pragma once

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QPalette;

namespace quorvel::settings {

// The colour column of the status grid. Each colour text shows a swatch of
// its colour before it, so the user sees the colour the rows will take, not
// only its name. The column's editor takes only colour texts (a colour name
// such as clRed, $ and hexadecimal digits, a number) or nothing: a text that
// is no colour is refused where it is typed, with a message naming the forms
// a colour takes, and never reaches the status table. The editor then stays
// open with the text, so the user can mend it or leave it with Escape.
class ColourColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // Shows the message of a refused text to the user.
    using Tell = std::function<void(const QString& message)>;

    explicit ColourColumnDelegate(Tell tell, QObject* parent = nullptr);

    // The message that refuses a text; empty for a colour text or no text.
    static QString refusalOf(const QString& text);
    // The colour a cell's text stands for on this desktop; invalid for no
    // text, a text that is no colour, and clNone.
    static QColor swatchColour(const QString& text, const QPalette& palette);
    // The message that refuses the text of an editor of this column; empty
    // when the text may be taken, or the widget is no such editor.
    static QString refusalOfEditor(const QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Tell tell_;
};

}  // namespace quorvel::settings
