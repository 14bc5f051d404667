#include "browser/product_widening.h"

namespace quorvel::browser {

namespace {

constexpr QLatin1String kProductField("PRODUCT");
constexpr QLatin1String kAnd("and");
constexpr QChar kQuote(u'\'');

// Moves `at` past blanks.
void skipBlanks(const QString& text, qsizetype& at) {
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
}

// Moves `at` past `word` in any letter case; false when it does not stand
// there.
bool skipWord(const QString& text, qsizetype& at, QLatin1String word) {
    if (QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0) {
        return false;
    }
    at += word.size();
    return true;
}

// Moves `at` past a string constant, in which a doubled quote stands for
// one; false when none stands there whole.
bool skipConstant(const QString& text, qsizetype& at) {
    if (at >= text.size() || text.at(at) != kQuote) {
        return false;
    }
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text.at(i) != kQuote) {
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == kQuote) {
            ++i;
            continue;
        }
        at = i + 1;
        return true;
    }
    return false;
}

}  // namespace

QString filterWithoutProduct(const QString& filter) {
    qsizetype at = 0;
    skipBlanks(filter, at);
    if (!skipWord(filter, at, kProductField)) {
        return filter;
    }
    skipBlanks(filter, at);
    if (at >= filter.size() || filter.at(at) != u'=') {
        return filter;
    }
    ++at;
    skipBlanks(filter, at);
    if (!skipConstant(filter, at)) {
        return filter;
    }
    const qsizetype afterProduct = at;
    skipBlanks(filter, at);
    if (at == filter.size()) {
        return QString();
    }
    // "and" must stand as a word of its own, before the column's part.
    if (at == afterProduct || !skipWord(filter, at, kAnd) || at == filter.size() ||
        !filter.at(at).isSpace()) {
        return filter;
    }
    skipBlanks(filter, at);
    return filter.mid(at);
}

}  // namespace quorvel::browser
