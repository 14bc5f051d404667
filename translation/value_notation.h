#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace quorvel::translation {

// The character that a code of the language file's 8-bit code page stands for.
using CharacterOfCode = std::function<QChar(unsigned char code)>;

// Decodes a text value of a language file: quoted runs ('It''s'), character
// codes (#13#10, "#" alone for 255, larger codes by their low 8 bits) and
// plain characters, written next to each other. A broken value (a closing
// quote followed by anything but "#", a quote left open, fewer than two
// characters) gives the empty text.
QString decodeValueNotation(QStringView value, const CharacterOfCode& characterOfCode);

// Reads a string-list value: items separated by commas and blanks, each a
// quoted run ('a b', with '' for a quote) or a run up to the next blank or
// comma. A comma at the very end adds an empty item.
QStringList readStringListNotation(QStringView value);

// A whole number in decimal, or hexadecimal after "$" or "0x"; anything else,
// or a number outside 32 bits, counts as 0.
qint64 readIntegerValue(QStringView value);

// A number with the locale's decimal separator; anything else counts as 0.
double readFloatValue(QStringView value, const QLocale& locale = QLocale());

// "[a, b]" or "a,b" into its names, blanks removed; "[]" gives none.
QStringList readSetValue(QStringView value);

}  // namespace quorvel::translation
