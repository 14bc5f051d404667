/*
 * Builds filter expressions as plain text, joining a field name, an equals sign and a value that
 * has passed through quotedConstant.
 */
#include "browser/filter_text.h"

namespace quorvel::browser {

QString quotedConstant(const QString& value) {
    QString doubled = value;
    // Inner quotes are doubled before the outer pair is added, so the outer ones stay single:
    // can't open becomes 'can''t open'.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString productFilter(const QString& product) {
    return QStringLiteral("PRODUCT=") + quotedConstant(product);
}

QString columnFilter(const QString& column, const QString& value) {
    return column + QLatin1Char('=') + quotedConstant(value);
}

QString productColumnFilter(const QString& product, const QString& column, const QString& value) {
    return productFilter(product) + QStringLiteral(" and ") + columnFilter(column, value);
}

QString subIssuesFilter(const QString& issueId) {
    return QStringLiteral("ISSUEID=") + quotedConstant(issueId);
}

}  // namespace quorvel::browser
