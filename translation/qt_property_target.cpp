#include "translation/qt_property_target.h"

#include "store/plain_tool_tip.h"
#include "translation/caption_followers.h"
#include "translation/property_rows.h"
#include "translation/property_values.h"
#include "translation/qt_font_target.h"
#include "translation/qt_item_targets.h"
#include "translation/widget_bounds.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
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

#include <dlfcn.h>

#include <limits>

namespace quorvel::translation {

namespace {

using Row = PropertyRow<QObject>;

template <typename... Types>
bool isAny(const QObject& object) {
    return ((qobject_cast<const Types*>(&object) != nullptr) || ...);
}

bool isWidgetOrAction(const QObject& object) {
    return isAny<QWidget, QAction>(object);
}

// A row's subject has passed its `has`, so it is of the class the row's
// setter takes it as.
template <typename Type>
Type& as(QObject& object) {
    return *qobject_cast<Type*>(&object);
}

QTabWidget* tabWidgetOf(const QWidget* page) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs != nullptr && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// --- Caption, Hint and Text -------------------------------------------------

bool hasCaption(const QObject& object) {
    if (isAny<QAction, QMenu, QAbstractButton, QLabel, QGroupBox>(object)) {
        return true;
    }
    const auto* widget = qobject_cast<const QWidget*>(&object);
    return widget != nullptr && (widget->isWindow() || tabWidgetOf(widget) != nullptr);
}

void setCaption(QObject& object, const QString& value) {
    QObject* o = &object;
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
void setHint(QObject& object, const QString& value) {
    if (auto* action = qobject_cast<QAction*>(&object)) {
        action->setToolTip(store::plainToolTip(value));
    } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
        const QString old = store::textOfPlainToolTip(widget->toolTip());
        widget->setToolTip(store::plainToolTip(value));
        renameAccessible(widget, old, value);
    }
}

void setPlainText(QObject& object, const QString& value) {
    QObject* o = &object;
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        edit->setText(value);
    } else if (isAny<QLabel, QAbstractButton, QAction>(object)) {
        setCaption(object, value);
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

// --- the objects that properties hold -----------------------------------------

std::unique_ptr<PropertyTarget> itemsOf(QObject& object) {
    if (auto* box = qobject_cast<QComboBox*>(&object)) {
        return comboItemsTarget(*box);
    }
    return listItemsTarget(as<QListWidget>(object));
}

// --- booleans -----------------------------------------------------------------

bool isCheckable(const QObject& object) {
    auto* button = qobject_cast<const QAbstractButton*>(&object);
    auto* group = qobject_cast<const QGroupBox*>(&object);
    auto* action = qobject_cast<const QAction*>(&object);
    return (button && button->isCheckable()) || (group && group->isCheckable()) ||
           (action && action->isCheckable());
}

void setChecked(QObject& object, const QString& name, const QString& value) {
    const bool on = readBoolean(name, value);
    if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
        button->setChecked(on);
    } else if (auto* group = qobject_cast<QGroupBox*>(&object)) {
        group->setChecked(on);
    } else {
        as<QAction>(object).setChecked(on);
    }
}

void setReadOnly(QObject& object, const QString& name, const QString& value) {
    const bool on = readBoolean(name, value);
    if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
        edit->setReadOnly(on);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&object)) {
        plain->setReadOnly(on);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&object)) {
        rich->setReadOnly(on);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&object)) {
        spin->setReadOnly(on);
    }
}

// Visible or Enabled of a widget or an action.
template <void (QWidget::*ofWidget)(bool), void (QAction::*ofAction)(bool)>
void setSwitch(QObject& object, const QString& name, const QString& value) {
    const bool on = readBoolean(name, value);
    if (auto* widget = qobject_cast<QWidget*>(&object)) {
        (widget->*ofWidget)(on);
    } else {
        (as<QAction>(object).*ofAction)(on);
    }
}

// --- numbers ------------------------------------------------------------------

// Left and Top within the range of a widget's place, Width and Height of its
// size.
template <Bound bound>
void setBoundOf(QObject& object, const QString& name, qint64 value) {
    constexpr bool place = bound == Bound::Left || bound == Bound::Top;
    checkedInt(name, value, place ? -QWIDGETSIZE_MAX : 0, QWIDGETSIZE_MAX);
    setBound(as<QWidget>(object), bound, value);
}

void setItemIndex(QObject& object, const QString& name, qint64 value) {
    if (auto* box = qobject_cast<QComboBox*>(&object)) {
        box->setCurrentIndex(checkedInt(name, value, -1, box->count() - 1));
    } else if (auto* list = qobject_cast<QListWidget*>(&object)) {
        list->setCurrentRow(checkedInt(name, value, -1, list->count() - 1));
    }
}

void setAlignment(QObject& object, const QString& name, const QString& value) {
    const Qt::Alignment horizontal = readAlignment(name, value);
    if (auto* label = qobject_cast<QLabel*>(&object)) {
        label->setAlignment(horizontal | (label->alignment() & Qt::AlignVertical_Mask));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
        edit->setAlignment(horizontal | Qt::AlignVCenter);
    }
}

// The properties of the program's design, each mapped onto the Qt objects
// that have it.
constexpr Row kKnownRows[] = {
    {.name = "Caption", .access = &setCaption, .has = &hasCaption},
    {.name = "Hint", .access = &setHint, .has = &isWidgetOrAction},
    {.name = "Text",
     .access = &setPlainText,
     .has =
         &isAny<QLineEdit, QLabel, QAbstractButton, QComboBox, QPlainTextEdit, QTextEdit, QAction>},
    {.name = "Items", .access = &itemsOf, .has = &isAny<QComboBox, QListWidget>},
    {.name = "Lines",
     .access = [](QObject& object) { return linesTarget(object); },
     .has = &isAny<QPlainTextEdit, QTextEdit>},
    {.name = "Columns",
     .access = [](QObject& object) { return columnsTarget(&as<QTableView>(object)); },
     .has = &isAny<QTableView>},
    {.name = "Panels",
     .access = [](QObject& object) { return panelsTarget(&as<QStatusBar>(object)); },
     .has = &isAny<QStatusBar>},
    {.name = "Font",
     .access = [](QObject& object) { return fontTarget(&as<QWidget>(object)); },
     .has = &isAny<QWidget>},
    {.name = "Left", .access = &setBoundOf<Bound::Left>, .has = &isAny<QWidget>},
    {.name = "Top", .access = &setBoundOf<Bound::Top>, .has = &isAny<QWidget>},
    {.name = "Width", .access = &setBoundOf<Bound::Width>, .has = &isAny<QWidget>},
    {.name = "Height", .access = &setBoundOf<Bound::Height>, .has = &isAny<QWidget>},
    {.name = "Visible",
     .access = &setSwitch<&QWidget::setVisible, &QAction::setVisible>,
     .has = &isWidgetOrAction},
    {.name = "Enabled",
     .access = &setSwitch<&QWidget::setEnabled, &QAction::setEnabled>,
     .has = &isWidgetOrAction},
    {.name = "Checked", .access = &setChecked, .has = &isCheckable},
    {.name = "ReadOnly",
     .access = &setReadOnly,
     .has = &isAny<QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox>},
    {.name = "ItemIndex", .access = &setItemIndex, .has = &isAny<QComboBox, QListWidget>},
    {.name = "MaxLength",
     .access =
         [](QObject& object, const QString& name, qint64 value) {
             as<QLineEdit>(object).setMaxLength(
                 checkedInt(name, value, 0, std::numeric_limits<int>::max()));
         },
     .has = &isAny<QLineEdit>},
    {.name = "Alignment", .access = &setAlignment, .has = &isAny<QLabel, QLineEdit>},
};

// --- properties the object's own classes declare ---------------------------

std::optional<PropertyKind> kindOf(const QMetaProperty& property) {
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

// The loaded file (the program, or a shared library) that holds `address`.
const void* moduleOf(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// Whether a class is one of Qt's own rather than one of the program's. With
// Qt in shared libraries, as the program is built, its classes' meta-objects
// lie there and not in the program. Were Qt linked into the program itself,
// only the class name could tell.
bool isQtClass(const QMetaObject& meta) {
    static const char inTheProgram = 0;
    static const void* const program = moduleOf(&inTheProgram);
    static const bool qtApart = program != nullptr &&
                                program != moduleOf(&QObject::staticMetaObject) &&
                                program != moduleOf(&QWidget::staticMetaObject);
    if (qtApart) {
        return moduleOf(&meta) != program;
    }
    return meta.className()[0] == 'Q';
}

// A writable property that a class of the program declares, such as the main
// window's message list. The walk up the classes stops at the first of Qt's,
// so what Qt's classes publish (a label's text format, an editor's HTML, the
// geometry, style sheet and object name of QWidget and QObject) a language
// file reaches only through the known properties, which keep texts plain.
std::optional<QMetaProperty> ownProperty(const QObject& object, const QString& name) {
    if (name.isEmpty()) {
        return std::nullopt;
    }
    for (const QMetaObject* meta = object.metaObject();
         meta != nullptr && meta != &QWidget::staticMetaObject &&
         meta != &QObject::staticMetaObject && !isQtClass(*meta);
         meta = meta->superClass()) {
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

// --- widgets, actions and forms -----------------------------------------------

// A known property the object has comes first; any other name is looked for
// among the properties its own classes declare.
class ObjectTarget : public PropertyTarget {
  public:
    // `form` marks the object a language file's section is about. Only such a target reports a
    // class name and searches owned components by name.
    ObjectTarget(QObject* object, bool form) : object_(object), form_(form) {}

    // The program's windows are classes of the global namespace, since the
    // class name is the name of the window's section in a language file
    // (a namespace would be part of it).
    QString formClassName() const override {
        // Takes the name from the meta-object, so it is that of the most derived class that has
        // the Q_OBJECT macro.
        return form_ && object_ ? QString::fromLatin1(object_->metaObject()->className())
                                : QString();
    }

    std::optional<PropertyKind> propertyKind(const QString& name) const override {
        if (!object_) {
            return std::nullopt;
        }
        if (const Row* row = knownRow(name)) {
            return row->kind();
        }
        if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            return kindOf(*own);
        }
        return std::nullopt;
    }

    void setInteger(const QString& name, qint64 value) override {
        if (!object_) {
            return;
        }
        if (const Row* row = knownRow(name)) {
            if (const auto set = accessOf<Row::SetInteger>(row)) {
                set(*object_, name, value);
            }
        } else if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            writeOwn(*own, QVariant(checkedInt(name, value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max())));
        }
    }

    void setEnumeration(const QString& name, const QString& value) override {
        if (!object_) {
            return;
        }
        if (const Row* row = knownRow(name)) {
            if (const auto set = accessOf<Row::SetEnumeration>(row)) {
                set(*object_, name, value);
            }
        } else if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            writeOwnEnumeration(*own, name, value);
        }
    }

    void setFloat(const QString& name, double value) override {
        if (!object_ || knownRow(name) != nullptr) {
            return;
        }
        if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            writeOwn(*own, QVariant(value));
        }
    }

    void setText(const QString& name, const QString& value) override {
        if (!object_) {
            return;
        }
        if (const Row* row = knownRow(name)) {
            if (const auto set = accessOf<Row::SetText>(row)) {
                set(*object_, value);
            }
        } else if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            writeOwn(*own, QVariant(value));
        }
    }

    // kindOf never gives the set kind for these objects; font styles go through the Font object
    // instead.
    void setSet(const QString&, const QStringList&) override {}

    std::unique_ptr<PropertyTarget> objectProperty(const QString& name) override {
        if (!object_) {
            return nullptr;
        }
        if (const Row* row = knownRow(name)) {
            const auto get = accessOf<Row::GetObject>(row);
            return get != nullptr ? get(*object_) : nullptr;
        }
        if (const std::optional<QMetaProperty> own = ownProperty(*object_, name)) {
            QPointer<QObject> object = object_;
            const QMetaProperty property = *own;
            return stringListTarget([object, property](const QStringList& items) {
                if (object) {
                    property.write(object, items);
                }
            });
        }
        return nullptr;
    }

    std::unique_ptr<PropertyTarget> ownedComponent(const QString& name) override {
        // Only a form searches here; for any other object the path continues through its
        // properties and child controls.
        if (!form_ || !object_ || name.isEmpty()) {
            return nullptr;
        }
        // The search covers all levels below the form, so a deeply nested button needs no parents
        // in its path. If a name occurs twice, the first object found is taken.
        for (QObject* owned : object_->findChildren<QObject*>()) {
            if (sameName(owned->objectName(), name)) {
                // The result is not a form itself, so the part after it is no longer looked up
                // across the whole form.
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
        // Tab pages are children of the internal stack and not of the tab widget, so the direct
        // search below would miss them.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (sameName(tabs->widget(i)->objectName(), name)) {
                    return std::make_unique<ObjectTarget>(tabs->widget(i), false);
                }
            }
        }
        // One level only: each further level of nesting needs its own part in the path.
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sameName(child->objectName(), name)) {
                return std::make_unique<ObjectTarget>(child, false);
            }
        }
        return nullptr;
    }

  private:
    const Row* knownRow(const QString& name) const {
        return findRow<QObject>(kKnownRows, *object_, name);
    }

    void writeOwn(const QMetaProperty& property, const QVariant& value) {
        // A write that Qt reports as failed becomes the same exception as a value out of range.
        if (!property.write(object_, value)) {
            refuse(QLatin1String(property.name()), value.toString());
        }
    }

    void writeOwnEnumeration(const QMetaProperty& property, const QString& name,
                             const QString& value) {
        // A boolean property arrives here as well and has no keys to search.
        if (!property.isEnumType()) {
            writeOwn(property, QVariant(readBoolean(name, value)));
            return;
        }
        const QMetaEnum enumeration = property.enumerator();
        for (int i = 0; i < enumeration.keyCount(); ++i) {
            // The name is compared with the enumeration's keys as declared, without a scope in
            // front, and the number belonging to the matching key is written.
            if (value.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0) {
                writeOwn(property, QVariant(enumeration.value(i)));
                return;
            }
        }
        refuse(name, value);
    }

    // Becomes null by itself when the object is destroyed. propertyKind then reports no
    // properties, so a path ends without touching the object.
    QPointer<QObject> object_;
    bool form_;
};

}  // namespace

// The caller owns the target but not the form, which may be destroyed first.
std::unique_ptr<PropertyTarget> qtFormTarget(QWidget& form) {
    return std::make_unique<ObjectTarget>(&form, true);
}

// For a single object outside a form's section: it has no form class name and finds no owned
// components, but its properties and child controls work as usual.
std::unique_ptr<PropertyTarget> qtObjectTarget(QObject& object) {
    return std::make_unique<ObjectTarget>(&object, false);
}

}  // namespace quorvel::translation
