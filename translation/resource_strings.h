#pragma once

#include <QString>

namespace quorvel::translation {

// The program's lookup of a built-in text by its number. While the
// translation core's switch for built-in texts is on, the core answers from
// the loaded language file; otherwise, or without a core, the built-in text
// itself is the answer. May be called from any thread.
QString LoadResString(quintptr identifier, const QString& builtInText);

}  // namespace quorvel::translation
