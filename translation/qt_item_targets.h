#pragma once

#include "translation/property_target.h"

#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QObject;
class QStatusBar;
class QTableView;

namespace quorvel::translation {

// The objects that properties of Qt widgets hold: string lists, and the
// collections of a grid's columns and of a status bar's panels. Each keeps a
// guarded pointer to its widget and does nothing once the widget is gone.

// A string list whose items `replace` takes as a whole.
std::unique_ptr<PropertyTarget> stringListTarget(std::function<void(const QStringList&)> replace);

// The items of a combo box or a list; the chosen item stays chosen by its
// place while the list has one there.
std::unique_ptr<PropertyTarget> comboItemsTarget(QComboBox& box);
std::unique_ptr<PropertyTarget> listItemsTarget(QListWidget& list);

// The lines of a plain or rich text editor, which shows them as plain text.
std::unique_ptr<PropertyTarget> linesTarget(QObject& editor);

// The columns of a grid, each with its Title.Caption, Width and Visible.
std::unique_ptr<PropertyTarget> columnsTarget(QTableView* view);

// The panels of a status bar (its labels), each with its Text, Width and
// Alignment.
std::unique_ptr<PropertyTarget> panelsTarget(QStatusBar* bar);

}  // namespace quorvel::translation
