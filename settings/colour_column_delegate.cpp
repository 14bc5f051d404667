#include "settings/colour_column_delegate.h"

#include "store/colour_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include <exception>
#include <utility>

namespace quorvel::settings {

namespace {

// Marks the editors this delegate made, so that the dialog can ask about an
// editor it finds open.
constexpr char kColourEditorProperty[] = "quorvelColourEditor";

bool isColourText(const QString& text) {
    try {
        store::colourFromText(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The keys with which the user means to leave the cell with its text.
bool takesTheText(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

QIcon swatch(const QColor& colour, const QSize& size, const QColor& frame) {
    QPixmap pixmap(size.isValid() && !size.isEmpty() ? size : QSize(16, 16));
    pixmap.fill(colour);
    // A frame, so that a colour close to the grid's own still shows its place.
    {
        QPainter painter(&pixmap);
        painter.setPen(frame);
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    }
    // The same pixmap when selected: a tinted swatch would show another colour.
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

}  // namespace

ColourColumnDelegate::ColourColumnDelegate(Tell tell, QObject* parent)
    : QStyledItemDelegate(parent), tell_(std::move(tell)) {}

QString ColourColumnDelegate::refusalOf(const QString& text) {
    if (text.trimmed().isEmpty() || isColourText(text)) {
        return {};
    }
    return QStringLiteral(
               "\"%1\" is not a colour. Use a colour name such as clRed, or $ and eight "
               "hexadecimal digits such as $000000FF.")
        .arg(text);
}

QColor ColourColumnDelegate::swatchColour(const QString& text, const QPalette& palette) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    try {
        return store::qColorFromValue(store::colourFromText(text), palette);
    } catch (const std::exception&) {
        return {};
    }
}

QString ColourColumnDelegate::refusalOfEditor(const QWidget* editor) {
    const auto* box = qobject_cast<const QLineEdit*>(editor);
    if (box == nullptr || !box->property(kColourEditorProperty).toBool()) {
        return {};
    }
    return refusalOf(box->text());
}

QWidget* ColourColumnDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(kColourEditorProperty, true);
    // Screen readers name the box by its column.
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return editor;
}

void ColourColumnDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    const QString refusal = refusalOfEditor(editor);
    if (refusal.isEmpty()) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The grid takes the text when the user moves to another cell; the
    // message waits until the grid has finished that move.
    QTimer::singleShot(0, this, [tell = tell_, refusal] {
        if (tell) {
            tell(refusal);
        }
    });
}

void ColourColumnDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor colour = swatchColour(index.data(Qt::DisplayRole).toString(), option->palette);
    if (!colour.isValid()) {
        return;
    }
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = swatch(colour, option->decorationSize, option->palette.color(QPalette::Text));
}

bool ColourColumnDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(watched);
    const QString refusal = refusalOfEditor(editor);
    if (!refusal.isEmpty()) {
        if (event->type() == QEvent::KeyPress && takesTheText(*static_cast<QKeyEvent*>(event))) {
            if (tell_) {
                tell_(refusal);
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // The editor stays open with its text and takes nothing, so the
            // user can come back and mend it; the box itself still hears of
            // losing the focus.
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace quorvel::settings
