#pragma once

#include <QLabel>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QWidget;

namespace quorvel::widgets {

// The pieces the program's windows are built of. Every control gets its
// object name: the translators and the tests find it by that name.

// Gives `widget` back with its object name set, to build and name in one.
template <typename Widget>
Widget* named(Widget* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// Whether a caption marks a field the user must fill in.
enum class Need { Optional, Required };

// Paints a caption in the colour of a field that must be filled in.
void markRequired(QLabel& label);

// A caption: plain text (a language file's caption is shown as written, never
// as markup), its shortcut's letter moving the focus to `buddy` when there is
// one, in the required colour when the field must be filled in. `Label` is
// QLabel or a label derived from it.
template <typename Label = QLabel>
Label* caption(const char* objectName, const QString& text, QWidget* parent,
               QWidget* buddy = nullptr, Need need = Need::Optional) {
    auto* label = named(new Label(text, parent), objectName);
    label->setTextFormat(Qt::PlainText);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    if (need == Need::Required) {
        markRequired(*label);
    }
    return label;
}

// A one-line text box taking at most `maxLength` characters; no limit of its
// own when `maxLength` is 0 or less.
QLineEdit* textBox(const char* objectName, int maxLength, QWidget* parent);

// A box that takes typed text as well as a choice from its list, at most
// `maxLength` characters (no limit of its own when 0 or less). Enter belongs
// to the window's default button, and typing adds nothing to the list.
QComboBox* comboBox(const char* objectName, int maxLength, QWidget* parent);

// Adds an entry with `caption` to `menu`.
QAction* menuEntry(QMenu* menu, const char* objectName, const QString& caption);

// Adds a separator to `menu`.
void menuSeparator(QMenu* menu, const char* objectName);

}  // namespace quorvel::widgets
