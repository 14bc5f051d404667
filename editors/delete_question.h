#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quorvel::editors {

// What the Delete question tells under "Are you sure?", so that the user sees
// which issue Yes deletes: its identifier and subject, and for a main issue
// what becomes of its sub-issues (they are not deleted: they stay in the
// sub-issue table, under no main issue).
//
// The sentences are the main window's to translate: it keeps them as lines of
// its message list, which a language file replaces like any other text.
struct DeleteQuestionTexts {
    QString noSubIssues = QStringLiteral("It has no sub-issues.");
    QString oneSubIssue =
        QStringLiteral("Its sub-issue is not deleted and stays in the sub-issue table.");
    // %1: how many.
    QString manySubIssues =
        QStringLiteral("Its %1 sub-issues are not deleted and stay in the sub-issue table.");
    // %1: the main issue's identifier.
    QString subIssueOf = QStringLiteral("Sub-issue of %1.");

    // The sentences in the order the message list keeps them.
    QStringList lines() const;
    // The sentences from message lines in that order; a line that is missing
    // or empty (a language file that does not know it yet) stays untranslated.
    static DeleteQuestionTexts fromLines(const QStringList& lines);
};

// "<ISSUEID> <SUBJECT>" and, when the sub-issue table is open (a count is
// given), what becomes of the issue's sub-issues.
QString mainIssueDetail(const QString& issueId, const QString& subject,
                        std::optional<std::uint32_t> subIssues, const DeleteQuestionTexts& texts);

// "<SUBID> <SUBJECT>" and the main issue it belongs to.
QString subIssueDetail(const QString& subId, const QString& subject, const QString& mainIssueId,
                       const DeleteQuestionTexts& texts);

}  // namespace quorvel::editors
