#pragma once

#include <QString>

namespace quorvel::browser {

// Every value the program writes into a filter text is a string constant of the
// filter language: between single quotes, with each single quote inside doubled,
// so no value (a product named "Bob's Editor") can end the constant early or add
// to the expression.
QString quotedConstant(const QString& value);

// PRODUCT='<product>'
QString productFilter(const QString& product);

// <column>='<value>'
QString columnFilter(const QString& column, const QString& value);

// PRODUCT='<product>' and <column>='<value>'
QString productColumnFilter(const QString& product, const QString& column, const QString& value);

// ISSUEID='<issueId>': the sub-issues of one main issue.
QString subIssuesFilter(const QString& issueId);

// The sub table's filter after start-up: an identifier no issue has, so the sub
// grid starts empty.
inline constexpr char kStartupSubIssuesFilter[] = "ISSUEID='START'";

}  // namespace quorvel::browser
