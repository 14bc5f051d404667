#pragma once

#include <QString>

namespace quorvel::store {

// Qt shows a tool tip (and a "What's this?" text) as rich text as soon as it
// looks like HTML, and then loads whatever the markup names: a subject such as
// <img src=/dev/zero> would read that device until memory runs out. Tool tips
// have no text format of their own, so every tool tip whose text comes from a
// table, a settings, list or language file or a failure goes through here.
//
// A text Qt takes for plain stays as it is. One that Qt would take for HTML is
// escaped and wrapped in a paragraph that keeps its blanks and line breaks, so
// the tip shows exactly the characters of the text and nothing else.
QString plainToolTip(const QString& text);

// The text a tool tip made by plainToolTip was made from (what the tip shows);
// any other tool tip as it is.
QString textOfPlainToolTip(const QString& toolTip);

}  // namespace quorvel::store
