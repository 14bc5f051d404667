#pragma once

#include <QString>
#include <QtGlobal>

namespace quorvel::translation {

// Reading the values a language file gives to the properties of Qt objects.
// Names and values match without regard to case; a value the property cannot
// take throws, and translation passes over that key.

[[noreturn]] void refuse(const QString& name, const QString& value);

// "True" or "False".
bool readBoolean(const QString& name, const QString& value);

// `value` when it lies within [lowest, highest].
int checkedInt(const QString& name, qint64 value, qint64 lowest, qint64 highest);

// taLeftJustify, taRightJustify or taCenter as a horizontal alignment.
Qt::Alignment readAlignment(const QString& name, const QString& value);

// Whether an object's name is the name a language file gives; an object
// without a name is never meant.
bool sameName(const QString& objectName, const QString& name);

}  // namespace quorvel::translation
