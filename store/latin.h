#pragma once

#include <QString>

namespace quorvel::store {

// The program's own texts (file names, settings sections and keys) are plain
// ASCII constants; this turns one into a QString.
inline QString latin(const char* text) {
    return QString::fromLatin1(text);
}

}  // namespace quorvel::store
