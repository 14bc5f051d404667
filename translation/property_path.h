#pragma once

#include "translation/property_target.h"
#include "translation/value_notation.h"

#include <QString>

namespace quorvel::translation {

// Applies one entry of a form's section: the key is a property path
// ("btn_open.Caption", "fieldlist.Items.Strings",
// "maingrid.Columns.Items(3).Title.Caption") walked from `object` through
// its properties, owned components and child controls; the value is read by
// the kind of the property it reaches. A path that leads nowhere does
// nothing; a value its property refuses throws from the target's setter.
void applyPropertyPath(PropertyTarget& object, const QString& path, const QString& value,
                       const CharacterOfCode& characterOfCode);

}  // namespace quorvel::translation
