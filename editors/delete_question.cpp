#include "editors/delete_question.h"

#include <array>

namespace quorvel::editors {

namespace {

// The sentences of the message list in its order: members, so that adding
// one keeps lines() and fromLines() in step.
constexpr std::array kSentences = {
    &DeleteQuestionTexts::noSubIssues, &DeleteQuestionTexts::oneSubIssue,
    &DeleteQuestionTexts::manySubIssues, &DeleteQuestionTexts::subIssueOf};

// An identifier and a subject on one line; either may be empty in a table
// that another tool wrote.
QString naming(const QString& id, const QString& subject) {
    return (id + u' ' + subject).trimmed();
}

}  // namespace

QStringList DeleteQuestionTexts::lines() const {
    QStringList result;
    for (QString DeleteQuestionTexts::*sentence : kSentences) {
        result << this->*sentence;
    }
    return result;
}

DeleteQuestionTexts DeleteQuestionTexts::fromLines(const QStringList& lines) {
    DeleteQuestionTexts texts;
    for (std::size_t i = 0; i < kSentences.size(); ++i) {
        const QString line = lines.value(static_cast<int>(i));
        if (!line.isEmpty()) {
            texts.*kSentences[i] = line;
        }
    }
    return texts;
}

QString mainIssueDetail(const QString& issueId, const QString& subject,
                        std::optional<std::uint32_t> subIssues, const DeleteQuestionTexts& texts) {
    const QString first = naming(issueId, subject);
    if (!subIssues) {
        return first;
    }
    QString second;
    switch (*subIssues) {
        case 0:
            second = texts.noSubIssues;
            break;
        case 1:
            second = texts.oneSubIssue;
            break;
        default:
            second = texts.manySubIssues.arg(*subIssues);
            break;
    }
    return first + u'\n' + second;
}

QString subIssueDetail(const QString& subId, const QString& subject, const QString& mainIssueId,
                       const DeleteQuestionTexts& texts) {
    return naming(subId, subject) + u'\n' + texts.subIssueOf.arg(mainIssueId);
}

}  // namespace quorvel::editors
