#pragma once

#include "store/text_codec.h"

#include <QString>

namespace quorvel::store {

class SettingsFile;

// The code page the program's 8-bit text is in, and why the one asked for was
// not taken.
struct CodePageChoice {
    TextCodec codec;
    // The message that tells why the code page asked for is not used, as in
    // "The code page UTF-16 cannot be used: it does not hold ASCII characters
    // as single bytes; CP1252 is used instead."; empty when it is used.
    QString refusal;
};

// The codec of `codePage`, or CP1252's when that code page does not hold
// ASCII characters as single bytes: field names, filter texts and line ends
// are written in ASCII bytes, so in UTF-16, UTF-32 or EBCDIC no filter would
// parse and no field would be found. An unknown name throws
// quorvel::Exception, as TextCodec does.
CodePageChoice chooseCodePage(const QString& codePage);

// chooseCodePage for the settings' `CodePage` (default CP1252). Every reader
// of that key goes through here, so the program, its windows and its
// documents agree on the code page; start-up alone shows the refusal.
CodePageChoice codePageOfSettings(const SettingsFile& settings);

}  // namespace quorvel::store
