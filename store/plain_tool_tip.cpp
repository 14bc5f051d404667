#include "store/plain_tool_tip.h"

#include <QTextDocument>

namespace quorvel::store {

namespace {

// A paragraph that breaks lines only where the text does, as a plain tip.
constexpr char kOpening[] = "<p style='white-space:pre'>";
constexpr char kClosing[] = "</p>";

// The inverse of QString::toHtmlEscaped.
QString unescaped(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return QString::fromLatin1(kOpening) + text.toHtmlEscaped() + QString::fromLatin1(kClosing);
}

QString textOfPlainToolTip(const QString& toolTip) {
    const QString opening = QString::fromLatin1(kOpening);
    const QString closing = QString::fromLatin1(kClosing);
    if (!toolTip.startsWith(opening) || !toolTip.endsWith(closing) ||
        toolTip.size() < opening.size() + closing.size()) {
        return toolTip;
    }
    return unescaped(toolTip.mid(opening.size(), toolTip.size() - opening.size() - closing.size()));
}

}  // namespace quorvel::store
