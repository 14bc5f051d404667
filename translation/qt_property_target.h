#pragma once

#include "translation/property_target.h"

#include <memory>

class QObject;
class QWidget;

namespace quorvel::translation {

// The property access of translation over Qt widgets. Language files use the
// property names of the program's design (Caption, Hint, Text, Items.Strings,
// Lines.Strings, Columns.Items(n).Title.Caption, Panels.Items(n).Text, Left,
// Top, Width, Height, Visible, Enabled, Checked, ReadOnly, ItemIndex,
// MaxLength, Alignment, Font.Name, Font.Size, Font.Style); each is mapped onto
// the matching Qt property of the widget it names. Any other name is that of
// a writable property (Q_PROPERTY) a class below QWidget declares, or below
// QObject for an object that is no widget, such as a window's message list; a
// QStringList one is a string list.
//
// A form owns every named object inside it; any widget holds its direct
// child widgets (a tab widget its pages). Names match without regard to case.
//
// When a caption changes, the accessible names that repeated it follow: the
// buddy of a label, the controls in a group box named by its title, and a
// control named by its own hint.
std::unique_ptr<PropertyTarget> qtFormTarget(QWidget& form);
std::unique_ptr<PropertyTarget> qtObjectTarget(QObject& object);

}  // namespace quorvel::translation
