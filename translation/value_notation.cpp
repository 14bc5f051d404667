/*
 * Turns the raw text of language file values into strings, lists, numbers and sets. Each reader
 * works on its own, keeps no state between calls and reports bad input through an empty or zero
 * result, so a caller cannot tell a broken value from a real empty or zero one. The text and list
 * readers walk the value by index, and each pass of their loops must move that index forward.
 */
#include "translation/value_notation.h"

#include <limits>

namespace quorvel::translation {

namespace {

constexpr QChar kQuote = u'\'';
constexpr QChar kCode = u'#';
constexpr unsigned char kCodeWithoutDigits = 255;

bool isBlankOrControl(QChar c) {
    // NUL is left out; readStringListNotation cuts the value at the first one before it skips
    // blanks.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// A NUL ends the value, as it ends the text in the file's own tools.
QStringView upToNul(QStringView value) {
    const qsizetype nul = value.indexOf(QChar(0));
    return nul < 0 ? value : value.first(nul);
}

}  // namespace

// For 'It''s' the first quote opens the run, the doubled one adds a single quote, and the last one
// closes it, giving It's. Inside quotes "#" is an ordinary character.
QString decodeValueNotation(QStringView value, const CharacterOfCode& characterOfCode) {
    const qsizetype size = value.size();
    if (size < 2) {
        return {};
    }
    QString text;
    bool inQuotes = false;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = value[i];
        if (c == kQuote) {
            // The first character is handled before the test for a doubled quote, so '' opens and
            // closes an empty run.
            if (i == 0) {
                inQuotes = true;
                ++i;
            } else if (i + 1 < size && value[i + 1] == kQuote) {
                if (inQuotes) {
                    text += kQuote;
                }
                // Outside quotes a doubled quote is skipped and adds nothing.
                i += 2;
            } else if (i + 1 == size || !inQuotes || value[i + 1] == kCode) {
                // Closes a run at the end of the value or before a code, and opens one after a
                // code or plain text, as in 'a'#13'b'.
                inQuotes = !inQuotes;
                ++i;
            } else {
                return {};
            }
        } else if (c == kCode && !inQuotes) {
            ++i;
            bool digits = false;
            unsigned code = 0;
            while (i < size && value[i] >= u'0' && value[i] <= u'9') {
                // Only the low 8 bits count, so the sum may wrap freely.
                code = (code * 10 + unsigned(value[i].unicode() - u'0')) & 0xFFu;
                digits = true;
                ++i;
            }
            text += characterOfCode(digits ? static_cast<unsigned char>(code) : kCodeWithoutDigits);
        } else {
            text += c;
            ++i;
        }
    }
    return inQuotes ? QString() : text;
}

QStringList readStringListNotation(QStringView whole) {
    // The cut also keeps the loop below finite: a NUL is neither skipped as a blank nor taken into
    // an unquoted item, so the index would stop there.
    const QStringView value = upToNul(whole);
    const qsizetype size = value.size();
    QStringList items;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < size && isBlankOrControl(value[i])) {
            ++i;
        }
    };
    skipBlanks();
    while (i < size) {
        QString item;
        if (value[i] == kQuote) {
            ++i;
            // A quote left open takes the rest of the value as the item.
            while (i < size) {
                if (value[i] == kQuote) {
                    if (i + 1 < size && value[i + 1] == kQuote) {
                        item += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += value[i++];
            }
        } else {
            while (i < size && value[i].unicode() > 32 && value[i] != u',') {
                item += value[i++];
            }
        }
        // Two commas in a row give an empty item: "a,,b" reads as a, an empty text and b.
        items << item;
        skipBlanks();
        if (i < size && value[i] == u',') {
            // "a," gives a and an empty item, but "a, " gives only a, since the comma is not the
            // last character.
            if (i + 1 == size) {
                items << QString();
            }
            ++i;
            skipBlanks();
        }
    }
    return items;
}

qint64 readIntegerValue(QStringView value) {
    QStringView rest = value;
    bool negative = false;
    if (!rest.isEmpty() && (rest[0] == u'-' || rest[0] == u'+')) {
        negative = rest[0] == u'-';
        rest = rest.sliced(1);
    }
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest = rest.sliced(1);
    } else if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.sliced(2);
    }
    if (rest.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qulonglong magnitude = rest.toULongLong(&ok, base);
    // toULongLong takes a sign or leading blanks itself, so "--5" or "$-1" would otherwise pass.
    if (!ok || rest[0] == u'+' || rest[0] == u'-' || rest[0].isSpace()) {
        return 0;
    }
    if (base == 16) {
        // Hexadecimal is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > std::numeric_limits<quint32>::max()) {
            return 0;
        }
        const qint64 pattern = qint32(quint32(magnitude));
        // The pattern is widened to 64 bits before negating, so -$80000000 gives 2147483648
        // without overflow.
        return negative ? -pattern : pattern;
    }
    // The negative limit is one larger: -2147483648 is accepted, while 2147483648 gives 0.
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    if (magnitude > qulonglong(limit)) {
        return 0;
    }
    return negative ? -qint64(magnitude) : qint64(magnitude);
}

double readFloatValue(QStringView value, const QLocale& locale) {
    bool ok = false;
    const double number = locale.toDouble(value.trimmed(), &ok);
    return ok ? number : 0.0;
}

QStringList readSetValue(QStringView value) {
    QStringView inner = value.trimmed();
    // Brackets come off only as a pair; a lone one stays part of its name.
    if (inner.startsWith(u'[') && inner.endsWith(u']')) {
        inner = inner.sliced(1, inner.size() - 2);
    }
    QStringList names;
    for (QStringView name : inner.split(u',')) {
        const QStringView trimmed = name.trimmed();
        // Empty names are dropped, so "[a, ,b]" gives a and b; order and duplicates are kept.
        if (!trimmed.isEmpty()) {
            names << trimmed.toString();
        }
    }
    return names;
}

}  // namespace quorvel::translation
