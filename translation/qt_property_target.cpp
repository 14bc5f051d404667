#include "translation/qt_property_target.h"

#include "engine/errors.h"
#include "store/plain_tool_tip.h"
#include "translation/screen_fit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace quorvel::translation {

namespace {

enum class Known {
    Caption,
    Hint,
    Text,
    Items,
    Lines,
    Columns,
    Panels,
    Title,
    Left,
    Top,
    Width,
    Height,
    Visible,
    Enabled,
    Checked,
    ReadOnly,
    ItemIndex,
    MaxLength,
    Alignment,
    Font,
    Name,
    Size,
    Style,
};

struct KnownName {
    const char* name;
    Known property;
};

constexpr std::array kKnownNames{
    KnownName{"Caption", Known::Caption},     KnownName{"Hint", Known::Hint},
    KnownName{"Text", Known::Text},           KnownName{"Items", Known::Items},
    KnownName{"Lines", Known::Lines},         KnownName{"Columns", Known::Columns},
    KnownName{"Panels", Known::Panels},       KnownName{"Title", Known::Title},
    KnownName{"Left", Known::Left},           KnownName{"Top", Known::Top},
    KnownName{"Width", Known::Width},         KnownName{"Height", Known::Height},
    KnownName{"Visible", Known::Visible},     KnownName{"Enabled", Known::Enabled},
    KnownName{"Checked", Known::Checked},     KnownName{"ReadOnly", Known::ReadOnly},
    KnownName{"ItemIndex", Known::ItemIndex}, KnownName{"MaxLength", Known::MaxLength},
    KnownName{"Alignment", Known::Alignment}, KnownName{"Font", Known::Font},
    KnownName{"Name", Known::Name},           KnownName{"Size", Known::Size},
    KnownName{"Style", Known::Style},
};

std::optional<Known> knownProperty(const QString& name) {
    for (const KnownName& known : kKnownNames) {
        if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
            return known.property;
        }
    }
    return std::nullopt;
}

template <typename... Types>
bool isAny(const QObject* object) {
    return ((qobject_cast<const Types*>(object) != nullptr) || ...);
}

std::optional<PropertyKind> kindIf(bool has, PropertyKind kind) {
    return has ? std::optional(kind) : std::nullopt;
}

bool sameName(const QString& a, const QString& b) {
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void refuse(const QString& name, const QString& value) {
    throw Exception(
        QStringLiteral("Invalid value '%1' for property %2").arg(value, name).toStdString());
}

bool readBoolean(const QString& name, const QString& value) {
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    refuse(name, value);
}

int checkedInt(const QString& name, qint64 value, qint64 lowest, qint64 highest) {
    if (value < lowest || value > highest) {
        refuse(name, QString::number(value));
    }
    return int(value);
}

Qt::Alignment readAlignment(const QString& name, const QString& value) {
    if (value.compare(QLatin1String("taLeftJustify"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignLeft;
    }
    if (value.compare(QLatin1String("taRightJustify"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignRight;
    }
    if (value.compare(QLatin1String("taCenter"), Qt::CaseInsensitive) == 0) {
        return Qt::AlignHCenter;
    }
    refuse(name, value);
}

// The text a screen reader hears for a caption: "&Open" is "Open", "&&" one
// "&".
QString withoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}

QTabWidget* tabWidgetOf(QWidget* page) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs != nullptr && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// Accessible names that repeated an old caption take the new one.
void renameAccessible(QWidget* widget, const QString& oldText, const QString& newText) {
    if (widget != nullptr && widget->accessibleName() == withoutMnemonic(oldText)) {
        widget->setAccessibleName(withoutMnemonic(newText));
    }
}

void followCaption(QObject* object, const QString& oldText, const QString& newText) {
    if (auto* label = qobject_cast<QLabel*>(object)) {
        QWidget* buddy = label->buddy();
        if (buddy != nullptr && buddy->accessibleName().isEmpty()) {
            buddy->setAccessibleName(withoutMnemonic(newText));
        }
        renameAccessible(buddy, oldText, newText);
        // A label also names the other parts of its row that repeat it: a
        // date picker around its buddy, the picker's tick box, a browse
        // button beside the field.
        if (QWidget* row = label->parentWidget()) {
            for (QWidget* inside : row->findChildren<QWidget*>()) {
                renameAccessible(inside, oldText, newText);
            }
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        for (QWidget* inside : group->findChildren<QWidget*>()) {
            renameAccessible(inside, oldText, newText);
        }
    }
}

// A size no larger than the room the widget's window has on its screen: no
// control needs more, and a larger one makes the window larger.
QSize boundedToRoom(const QWidget& widget, qint64 width, qint64 height = 0) {
    const QSize room = roomOnScreen(*widget.window());
    const qint64 widest = room.isValid() ? room.width() : QWIDGETSIZE_MAX;
    const qint64 highest = room.isValid() ? room.height() : QWIDGETSIZE_MAX;
    return QSize(int(std::clamp<qint64>(width, 0, widest)),
                 int(std::clamp<qint64>(height, 0, highest)));
}

// Left, Top, Width or Height of a widget. A window keeps within the available
// area of its screen; a control keeps its size within its window's room.
void setBounds(QWidget& widget, Known property, qint64 value) {
    if (widget.isWindow()) {
        WantedBounds bounds{widget.x(), widget.y(), widget.width(), widget.height()};
        switch (property) {
            case Known::Left:
                bounds.left = value;
                break;
            case Known::Top:
                bounds.top = value;
                break;
            case Known::Width:
                bounds.width = value;
                break;
            default:
                bounds.height = value;
                break;
        }
        placeWithinScreen(widget, bounds);
        return;
    }
    switch (property) {
        case Known::Left:
            widget.move(int(value), widget.y());
            break;
        case Known::Top:
            widget.move(widget.x(), int(value));
            break;
        case Known::Width:
            widget.resize(boundedToRoom(widget, value, widget.height()));
            break;
        default:
            widget.resize(boundedToRoom(widget, widget.width(), value));
            break;
    }
}

// --- string lists ----------------------------------------------------------

class StringListTarget : public PropertyTarget {
  public:
    explicit StringListTarget(std::function<void(const QStringList&)> replace)
        : replace_(std::move(replace)) {}
    std::optional<PropertyKind> propertyKind(const QString&) const override { return {}; }
    void setInteger(const QString&, qint64) override {}
    void setEnumeration(const QString&, const QString&) override {}
    void setFloat(const QString&, double) override {}
    void setText(const QString&, const QString&) override {}
    void setSet(const QString&, const QStringList&) override {}
    std::unique_ptr<PropertyTarget> objectProperty(const QString&) override { return nullptr; }
    bool isStringList() const override { return true; }
    void replaceStrings(const QStringList& items) override { replace_(items); }

  private:
    std::function<void(const QStringList&)> replace_;
};

void replaceComboItems(QComboBox* box, const QStringList& items) {
    const int index = box->currentIndex();
    const QString editText = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(index < box->count() ? index : -1);
    if (box->isEditable()) {
        box->setEditText(editText);
    }
}

void replaceListItems(QListWidget* list, const QStringList& items) {
    const int row = list->currentRow();
    list->clear();
    list->addItems(items);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    }
}

// --- simple objects with a few properties -----------------------------------

// A target of a handful of known properties, each with its kind and setter;
// the column, title, panel and font objects below are built from it.
class SmallObjectTarget : public PropertyTarget {
  public:
    std::optional<PropertyKind> propertyKind(const QString& name) const override {
        const std::optional<Known> known = knownProperty(name);
        if (!known) {
            return std::nullopt;
        }
        return kindOf(*known);
    }
    void setInteger(const QString& name, qint64 value) override {
        integer(*knownProperty(name), name, value);
    }
    void setEnumeration(const QString& name, const QString& value) override {
        enumeration(*knownProperty(name), name, value);
    }
    void setFloat(const QString&, double) override {}
    void setText(const QString& name, const QString& value) override {
        text(*knownProperty(name), value);
    }
    void setSet(const QString& name, const QStringList& value) override {
        set(*knownProperty(name), name, value);
    }
    std::unique_ptr<PropertyTarget> objectProperty(const QString& name) override {
        return object(*knownProperty(name));
    }

  protected:
    virtual std::optional<PropertyKind> kindOf(Known property) const = 0;
    virtual void integer(Known, const QString&, qint64) {}
    virtual void enumeration(Known, const QString&, const QString&) {}
    virtual void text(Known, const QString&) {}
    virtual void set(Known, const QString&, const QStringList&) {}
    virtual std::unique_ptr<PropertyTarget> object(Known) { return nullptr; }
};

class ColumnTitleTarget : public SmallObjectTarget {
  public:
    ColumnTitleTarget(QTableView* view, int column) : view_(view), column_(column) {}

  protected:
    std::optional<PropertyKind> kindOf(Known property) const override {
        return property == Known::Caption ? std::optional(PropertyKind::Text) : std::nullopt;
    }
    void text(Known, const QString& value) override {
        QAbstractItemModel* model = view_ ? view_->model() : nullptr;
        if (model == nullptr || !model->setHeaderData(column_, Qt::Horizontal, value)) {
            refuse(QStringLiteral("Title.Caption"), value);
        }
    }

  private:
    QPointer<QTableView> view_;
    int column_;
};

class ColumnTarget : public SmallObjectTarget {
  public:
    ColumnTarget(QTableView* view, int column) : view_(view), column_(column) {}

  protected:
    std::optional<PropertyKind> kindOf(Known property) const override {
        switch (property) {
            case Known::Title:
                return PropertyKind::Object;
            case Known::Width:
                return PropertyKind::Integer;
            case Known::Visible:
                return PropertyKind::Enumeration;
            default:
                return std::nullopt;
        }
    }
    void integer(Known, const QString& name, qint64 value) override {
        const int width = checkedInt(name, value, 0, std::numeric_limits<qint16>::max());
        if (view_) {
            view_->setColumnWidth(column_, width);
        }
    }
    void enumeration(Known, const QString& name, const QString& value) override {
        const bool visible = readBoolean(name, value);
        if (view_) {
            view_->setColumnHidden(column_, !visible);
        }
    }
    std::unique_ptr<PropertyTarget> object(Known) override {
        return std::make_unique<ColumnTitleTarget>(view_, column_);
    }

  private:
    QPointer<QTableView> view_;
    int column_;
};

class ColumnsTarget : public StringListTarget {
  public:
    explicit ColumnsTarget(QTableView* view) : StringListTarget({}), view_(view) {}
    bool isStringList() const override { return false; }
    bool isCollection() const override { return true; }
    int itemCount() const override {
        return view_ && view_->model() ? view_->model()->columnCount() : 0;
    }
    std::unique_ptr<PropertyTarget> item(int index) override {
        return std::make_unique<ColumnTarget>(view_, index);
    }

  private:
    QPointer<QTableView> view_;
};

class PanelTarget : public SmallObjectTarget {
  public:
    explicit PanelTarget(QLabel* panel) : panel_(panel) {}

  protected:
    std::optional<PropertyKind> kindOf(Known property) const override {
        switch (property) {
            case Known::Text:
                return PropertyKind::Text;
            case Known::Width:
                return PropertyKind::Integer;
            case Known::Alignment:
                return PropertyKind::Enumeration;
            default:
                return std::nullopt;
        }
    }
    void text(Known, const QString& value) override {
        if (panel_) {
            panel_->setTextFormat(Qt::PlainText);
            panel_->setText(value);
        }
    }
    void integer(Known, const QString& name, qint64 value) override {
        checkedInt(name, value, 0, QWIDGETSIZE_MAX);
        if (!panel_) {
            return;
        }
        // A panel's width is a minimum of the status bar, and so of the window.
        const int width = boundedToRoom(*panel_, value).width();
        // A fixed panel stays fixed; the stretching one keeps stretching.
        if (panel_->minimumWidth() == panel_->maximumWidth()) {
            panel_->setFixedWidth(width);
        } else {
            panel_->setMinimumWidth(width);
        }
    }
    void enumeration(Known, const QString& name, const QString& value) override {
        const Qt::Alignment horizontal = readAlignment(name, value);
        if (panel_) {
            panel_->setAlignment(horizontal | Qt::AlignVCenter);
        }
    }

  private:
    QPointer<QLabel> panel_;
};

class PanelsTarget : public StringListTarget {
  public:
    explicit PanelsTarget(QStatusBar* bar) : StringListTarget({}), bar_(bar) {}
    bool isStringList() const override { return false; }
    bool isCollection() const override { return true; }
    int itemCount() const override { return int(panels().size()); }
    std::unique_ptr<PropertyTarget> item(int index) override {
        const QList<QLabel*> all = panels();
        return index >= 0 && index < all.size() ? std::make_unique<PanelTarget>(all[index])
                                                : nullptr;
    }

  private:
    QList<QLabel*> panels() const {
        return bar_ ? bar_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
    }
    QPointer<QStatusBar> bar_;
};

class FontTarget : public SmallObjectTarget {
  public:
    explicit FontTarget(QWidget* widget) : widget_(widget) {}

  protected:
    std::optional<PropertyKind> kindOf(Known property) const override {
        switch (property) {
            case Known::Name:
                return PropertyKind::Text;
            case Known::Size:
            case Known::Height:
                return PropertyKind::Integer;
            case Known::Style:
                return PropertyKind::Set;
            default:
                return std::nullopt;
        }
    }
    void text(Known, const QString& value) override {
        change([&](QFont& font) { font.setFamily(value); });
    }
    // Sizes outside the readable range are taken as its nearest end: the
    // window grows with its fonts, and one of 1000 points fills gigabytes.
    void integer(Known property, const QString& name, qint64 value) override {
        if (property == Known::Size) {
            checkedInt(name, value, 1, std::numeric_limits<int>::max());
            const int points = fontPointsWithin(value);
            change([&](QFont& font) { font.setPointSize(points); });
        } else {
            // A negative height is the characters' own height, a positive
            // one the line's; either way the size in pixels.
            if (value == 0) {
                refuse(name, QString::number(value));
            }
            const qint64 pixels = value < 0 ? -value : value;
            change([&](QFont& font) { font.setPixelSize(pixelsWithin(pixels)); });
        }
    }
    void set(Known, const QString& name, const QStringList& styles) override {
        bool bold = false, italic = false, underline = false, strikeOut = false;
        for (const QString& style : styles) {
            if (style.compare(QLatin1String("fsBold"), Qt::CaseInsensitive) == 0) {
                bold = true;
            } else if (style.compare(QLatin1String("fsItalic"), Qt::CaseInsensitive) == 0) {
                italic = true;
            } else if (style.compare(QLatin1String("fsUnderline"), Qt::CaseInsensitive) == 0) {
                underline = true;
            } else if (style.compare(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive) == 0) {
                strikeOut = true;
            } else {
                refuse(name, style);
            }
        }
        change([&](QFont& font) {
            font.setBold(bold);
            font.setItalic(italic);
            font.setUnderline(underline);
            font.setStrikeOut(strikeOut);
        });
    }

  private:
    // The pixels of the smallest and largest font sizes at the widget's
    // resolution.
    int pixelsWithin(qint64 pixels) const {
        const qint64 dotsPerInch = widget_ ? std::max(widget_->logicalDpiY(), 1) : 96;
        const qint64 fewest = (kSmallestFontPoints * dotsPerInch + 36) / 72;
        const qint64 most = (kLargestFontPoints * dotsPerInch + 36) / 72;
        return int(std::clamp(pixels, fewest, most));
    }

    template <typename Change>
    void change(Change&& apply) {
        if (widget_) {
            QFont font = widget_->font();
            apply(font);
            widget_->setFont(font);
        }
    }
    QPointer<QWidget> widget_;
};

// --- widgets, actions and forms --------------------------------------------

class ObjectTarget : public PropertyTarget {
  public:
    ObjectTarget(QObject* object, bool form) : object_(object), form_(form) {}

    QString formClassName() const override {
        return form_ && object_ ? QString::fromLatin1(object_->metaObject()->className())
                                : QString();
    }

    std::optional<PropertyKind> propertyKind(const QString& name) const override {
        if (!object_) {
            return std::nullopt;
        }
        if (const std::optional<Known> known = knownProperty(name)) {
            if (const std::optional<PropertyKind> kind = kindOf(*known)) {
                return kind;
            }
        }
        if (const std::optional<QMetaProperty> own = ownProperty(name)) {
            return kindOf(*own);
        }
        return std::nullopt;
    }

    void setInteger(const QString& name, qint64 value) override {
        if (const std::optional<QMetaProperty> own = ownPropertyUnlessKnown(name)) {
            writeOwn(*own, QVariant(checkedInt(name, value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max())));
            return;
        }
        QWidget* widget = qobject_cast<QWidget*>(object_);
        const Known known = *knownProperty(name);
        switch (known) {
            case Known::Left:
            case Known::Top:
                checkedInt(name, value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                setBounds(*widget, known, value);
                break;
            case Known::Width:
            case Known::Height:
                checkedInt(name, value, 0, QWIDGETSIZE_MAX);
                setBounds(*widget, known, value);
                break;
            case Known::MaxLength:
                qobject_cast<QLineEdit*>(widget)->setMaxLength(
                    checkedInt(name, value, 0, std::numeric_limits<int>::max()));
                break;
            case Known::ItemIndex:
                if (auto* box = qobject_cast<QComboBox*>(widget)) {
                    box->setCurrentIndex(checkedInt(name, value, -1, box->count() - 1));
                } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                    list->setCurrentRow(checkedInt(name, value, -1, list->count() - 1));
                }
                break;
            default:
                break;
        }
    }

    void setEnumeration(const QString& name, const QString& value) override {
        if (const std::optional<QMetaProperty> own = ownPropertyUnlessKnown(name)) {
            writeOwnEnumeration(*own, name, value);
            return;
        }
        const Known known = *knownProperty(name);
        if (known == Known::Alignment) {
            const Qt::Alignment horizontal = readAlignment(name, value);
            if (auto* label = qobject_cast<QLabel*>(object_)) {
                label->setAlignment(horizontal | (label->alignment() & Qt::AlignVertical_Mask));
            } else if (auto* edit = qobject_cast<QLineEdit*>(object_)) {
                edit->setAlignment(horizontal | Qt::AlignVCenter);
            }
            return;
        }
        const bool on = readBoolean(name, value);
        auto* widget = qobject_cast<QWidget*>(object_);
        auto* action = qobject_cast<QAction*>(object_);
        switch (known) {
            case Known::Visible:
                if (widget) {
                    widget->setVisible(on);
                } else {
                    action->setVisible(on);
                }
                break;
            case Known::Enabled:
                if (widget) {
                    widget->setEnabled(on);
                } else {
                    action->setEnabled(on);
                }
                break;
            case Known::Checked:
                if (auto* button = qobject_cast<QAbstractButton*>(object_)) {
                    button->setChecked(on);
                } else if (auto* group = qobject_cast<QGroupBox*>(object_)) {
                    group->setChecked(on);
                } else {
                    action->setChecked(on);
                }
                break;
            case Known::ReadOnly:
                if (auto* edit = qobject_cast<QLineEdit*>(object_)) {
                    edit->setReadOnly(on);
                } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object_)) {
                    plain->setReadOnly(on);
                } else if (auto* rich = qobject_cast<QTextEdit*>(object_)) {
                    rich->setReadOnly(on);
                } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(object_)) {
                    spin->setReadOnly(on);
                }
                break;
            default:
                break;
        }
    }

    void setFloat(const QString& name, double value) override {
        if (const std::optional<QMetaProperty> own = ownPropertyUnlessKnown(name)) {
            writeOwn(*own, QVariant(value));
        }
    }

    void setText(const QString& name, const QString& value) override {
        if (const std::optional<QMetaProperty> own = ownPropertyUnlessKnown(name)) {
            writeOwn(*own, QVariant(value));
            return;
        }
        switch (*knownProperty(name)) {
            case Known::Caption:
                setCaption(value);
                break;
            case Known::Hint:
                setHint(value);
                break;
            case Known::Text:
                setPlainText(value);
                break;
            default:
                break;
        }
    }

    void setSet(const QString&, const QStringList&) override {}

    std::unique_ptr<PropertyTarget> objectProperty(const QString& name) override {
        if (const std::optional<QMetaProperty> own = ownPropertyUnlessKnown(name)) {
            QPointer<QObject> object = object_;
            const QMetaProperty property = *own;
            return std::make_unique<StringListTarget>([object, property](const QStringList& items) {
                if (object) {
                    property.write(object, items);
                }
            });
        }
        QObject* object = object_;
        switch (*knownProperty(name)) {
            case Known::Items:
                if (auto* box = qobject_cast<QComboBox*>(object)) {
                    QPointer<QComboBox> held = box;
                    return std::make_unique<StringListTarget>([held](const QStringList& items) {
                        if (held) {
                            replaceComboItems(held, items);
                        }
                    });
                }
                if (auto* list = qobject_cast<QListWidget*>(object)) {
                    QPointer<QListWidget> held = list;
                    return std::make_unique<StringListTarget>([held](const QStringList& items) {
                        if (held) {
                            replaceListItems(held, items);
                        }
                    });
                }
                return nullptr;
            case Known::Lines: {
                QPointer<QObject> held = object;
                return std::make_unique<StringListTarget>([held](const QStringList& lines) {
                    if (auto* plain = qobject_cast<QPlainTextEdit*>(held)) {
                        plain->setPlainText(lines.join(u'\n'));
                    } else if (auto* rich = qobject_cast<QTextEdit*>(held)) {
                        rich->setPlainText(lines.join(u'\n'));
                    }
                });
            }
            case Known::Columns:
                return std::make_unique<ColumnsTarget>(qobject_cast<QTableView*>(object));
            case Known::Panels:
                return std::make_unique<PanelsTarget>(qobject_cast<QStatusBar*>(object));
            case Known::Font:
                return std::make_unique<FontTarget>(qobject_cast<QWidget*>(object));
            default:
                return nullptr;
        }
    }

    std::unique_ptr<PropertyTarget> ownedComponent(const QString& name) override {
        if (!form_ || !object_ || name.isEmpty()) {
            return nullptr;
        }
        for (QObject* owned : object_->findChildren<QObject*>()) {
            if (sameName(owned->objectName(), name)) {
                return std::make_unique<ObjectTarget>(owned, false);
            }
        }
        return nullptr;
    }

    std::unique_ptr<PropertyTarget> childControl(const QString& name) override {
        auto* widget = qobject_cast<QWidget*>(object_);
        if (widget == nullptr || name.isEmpty()) {
            return nullptr;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (sameName(tabs->widget(i)->objectName(), name)) {
                    return std::make_unique<ObjectTarget>(tabs->widget(i), false);
                }
            }
        }
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sameName(child->objectName(), name)) {
                return std::make_unique<ObjectTarget>(child, false);
            }
        }
        return nullptr;
    }

  private:
    // Which known properties this object has, and of which kind.
    std::optional<PropertyKind> kindOf(Known known) const {
        const QObject* o = object_;
        const bool widget = isAny<QWidget>(o);
        const bool action = isAny<QAction>(o);
        switch (known) {
            case Known::Caption:
                return kindIf(hasCaption(), PropertyKind::Text);
            case Known::Hint:
                return kindIf(widget || action, PropertyKind::Text);
            case Known::Text:
                return kindIf(isAny<QLineEdit, QLabel, QAbstractButton, QComboBox, QPlainTextEdit,
                                    QTextEdit, QAction>(o),
                              PropertyKind::Text);
            case Known::Items:
                return kindIf(isAny<QComboBox, QListWidget>(o), PropertyKind::Object);
            case Known::Lines:
                return kindIf(isAny<QPlainTextEdit, QTextEdit>(o), PropertyKind::Object);
            case Known::Columns:
                return kindIf(isAny<QTableView>(o), PropertyKind::Object);
            case Known::Panels:
                return kindIf(isAny<QStatusBar>(o), PropertyKind::Object);
            case Known::Font:
                return kindIf(widget, PropertyKind::Object);
            case Known::Left:
            case Known::Top:
            case Known::Width:
            case Known::Height:
                return kindIf(widget, PropertyKind::Integer);
            case Known::Visible:
            case Known::Enabled:
                return kindIf(widget || action, PropertyKind::Enumeration);
            case Known::Checked: {
                auto* button = qobject_cast<const QAbstractButton*>(o);
                auto* group = qobject_cast<const QGroupBox*>(o);
                auto* checkableAction = qobject_cast<const QAction*>(o);
                return kindIf((button && button->isCheckable()) ||
                                  (group && group->isCheckable()) ||
                                  (checkableAction && checkableAction->isCheckable()),
                              PropertyKind::Enumeration);
            }
            case Known::ReadOnly:
                return kindIf(isAny<QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox>(o),
                              PropertyKind::Enumeration);
            case Known::ItemIndex:
                return kindIf(isAny<QComboBox, QListWidget>(o), PropertyKind::Integer);
            case Known::MaxLength:
                return kindIf(isAny<QLineEdit>(o), PropertyKind::Integer);
            case Known::Alignment:
                return kindIf(isAny<QLabel, QLineEdit>(o), PropertyKind::Enumeration);
            default:
                return std::nullopt;
        }
    }

    static std::optional<PropertyKind> kindOf(const QMetaProperty& property) {
        if (property.isEnumType()) {
            return PropertyKind::Enumeration;
        }
        switch (property.metaType().id()) {
            case QMetaType::Int:
                return PropertyKind::Integer;
            case QMetaType::Bool:
                return PropertyKind::Enumeration;
            case QMetaType::Double:
                return PropertyKind::Float;
            case QMetaType::QString:
                return PropertyKind::Text;
            case QMetaType::QStringList:
                return PropertyKind::Object;
            default:
                return PropertyKind::Other;
        }
    }

    // A writable property declared by one of the program's own classes (not
    // by Qt's), such as the main window's message list.
    std::optional<QMetaProperty> ownProperty(const QString& name) const {
        if (!object_ || name.isEmpty()) {
            return std::nullopt;
        }
        for (const QMetaObject* meta = object_->metaObject(); meta != nullptr;
             meta = meta->superClass()) {
            if (QByteArray(meta->className()).startsWith('Q')) {
                break;
            }
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                if (property.isWritable() &&
                    name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0) {
                    return property;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<QMetaProperty> ownPropertyUnlessKnown(const QString& name) const {
        const std::optional<Known> known = knownProperty(name);
        if (known && kindOf(*known)) {
            return std::nullopt;
        }
        return ownProperty(name);
    }

    void writeOwn(const QMetaProperty& property, const QVariant& value) {
        if (!property.write(object_, value)) {
            refuse(QLatin1String(property.name()), value.toString());
        }
    }

    void writeOwnEnumeration(const QMetaProperty& property, const QString& name,
                             const QString& value) {
        if (!property.isEnumType()) {
            writeOwn(property, QVariant(readBoolean(name, value)));
            return;
        }
        const QMetaEnum enumeration = property.enumerator();
        for (int i = 0; i < enumeration.keyCount(); ++i) {
            if (value.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0) {
                writeOwn(property, QVariant(enumeration.value(i)));
                return;
            }
        }
        refuse(name, value);
    }

    bool hasCaption() const {
        QObject* o = object_;
        if (qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o) ||
            qobject_cast<QAbstractButton*>(o) || qobject_cast<QLabel*>(o) ||
            qobject_cast<QGroupBox*>(o)) {
            return true;
        }
        auto* widget = qobject_cast<QWidget*>(o);
        return widget != nullptr && (widget->isWindow() || tabWidgetOf(widget) != nullptr);
    }

    void setCaption(const QString& value) {
        QObject* o = object_;
        if (auto* action = qobject_cast<QAction*>(o)) {
            action->setText(value);
        } else if (auto* menu = qobject_cast<QMenu*>(o)) {
            menu->setTitle(value);
        } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
            button->setText(value);
        } else if (auto* label = qobject_cast<QLabel*>(o)) {
            const QString old = label->text();
            // A caption is shown as written, never as markup (see setHint).
            label->setTextFormat(Qt::PlainText);
            label->setText(value);
            followCaption(label, old, value);
        } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
            const QString old = group->title();
            group->setTitle(value);
            followCaption(group, old, value);
        } else if (auto* widget = qobject_cast<QWidget*>(o)) {
            if (QTabWidget* tabs = tabWidgetOf(widget)) {
                const QString old = tabs->tabText(tabs->indexOf(widget));
                tabs->setTabText(tabs->indexOf(widget), value);
                // The controls on the page that its caption named follow it.
                for (QWidget* inside : widget->findChildren<QWidget*>()) {
                    renameAccessible(inside, old, value);
                }
            } else {
                widget->setWindowTitle(value);
            }
        }
    }

    // A language file is text from outside: its hints are shown as written,
    // never as markup that could name a file for Qt to load.
    void setHint(const QString& value) {
        if (auto* action = qobject_cast<QAction*>(object_)) {
            action->setToolTip(store::plainToolTip(value));
        } else if (auto* widget = qobject_cast<QWidget*>(object_)) {
            const QString old = store::textOfPlainToolTip(widget->toolTip());
            widget->setToolTip(store::plainToolTip(value));
            renameAccessible(widget, old, value);
        }
    }

    void setPlainText(const QString& value) {
        QObject* o = object_;
        if (auto* edit = qobject_cast<QLineEdit*>(o)) {
            edit->setText(value);
        } else if (qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) ||
                   qobject_cast<QAction*>(o)) {
            setCaption(value);
        } else if (auto* box = qobject_cast<QComboBox*>(o)) {
            if (box->isEditable()) {
                box->setEditText(value);
            } else {
                box->setCurrentIndex(box->findText(value));
            }
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) {
            plain->setPlainText(value);
        } else if (auto* rich = qobject_cast<QTextEdit*>(o)) {
            rich->setPlainText(value);
        }
    }

    QPointer<QObject> object_;
    bool form_;
};

}  // namespace

std::unique_ptr<PropertyTarget> qtFormTarget(QWidget& form) {
    return std::make_unique<ObjectTarget>(&form, true);
}

std::unique_ptr<PropertyTarget> qtObjectTarget(QObject& object) {
    return std::make_unique<ObjectTarget>(&object, false);
}

}  // namespace quorvel::translation
