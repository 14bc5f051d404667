#pragma once

#include "links/column_layout.h"

#include <QFont>

namespace quorvel::links {

// The Qt forms of a column layout's settings.

// Vertically centred, as grid cells and titles are.
Qt::Alignment qtAlignment(ColumnAlignment alignment);
// The horizontal part of a Qt alignment; justified text counts as left.
ColumnAlignment columnAlignment(Qt::Alignment alignment);

// The font a FontLook gives over a grid's own font.
QFont fontFromLook(const FontLook& look, QFont base);

// The FontLook of a chosen font, keeping the text colour given.
FontLook lookFromFont(const QFont& font, store::ColourValue colour);

}  // namespace quorvel::links
