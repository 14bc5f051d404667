#pragma once

#include <QString>
#include <QTextDocument>

namespace quorvel::test {

// The text a tool tip shows. Qt renders a tip that looks like HTML as rich
// text, with its markup gone (an image stands as U+FFFC), and any other tip as
// it is; a tip that shows exactly the text it was given for is plain to the
// user.
inline QString shownToolTipText(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

}  // namespace quorvel::test
