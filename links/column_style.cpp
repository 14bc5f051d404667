#include "links/column_style.h"

namespace quorvel::links {

Qt::Alignment qtAlignment(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlignment::Left:
            break;
    }
    // Serves Left, and any value outside the enumeration.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ColumnAlignment columnAlignment(Qt::Alignment alignment) {
    if (alignment.testFlag(Qt::AlignHCenter)) {
        return ColumnAlignment::Center;
    }
    if (alignment.testFlag(Qt::AlignRight)) {
        return ColumnAlignment::Right;
    }
    return ColumnAlignment::Left;
}

QFont fontFromLook(const FontLook& look, QFont base) {
    if (!look.family.isEmpty()) {
        base.setFamily(look.family);
    }
    if (look.pointSize > 0) {
        base.setPointSizeF(look.pointSize);
    }
    // Styles are not inherited: a bold base turns regular when the look is not bold.
    base.setBold(look.bold);
    base.setItalic(look.italic);
    base.setUnderline(look.underline);
    base.setStrikeOut(look.strikeOut);
    return base;
}

FontLook lookFromFont(const QFont& font, store::ColourValue colour) {
    FontLook look;
    look.family = font.family();
    // Qt reports -1 for a font sized in pixels; that becomes 0, the base font's size.
    look.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    look.bold = font.weight() >= QFont::DemiBold;
    look.italic = font.italic();
    look.underline = font.underline();
    look.strikeOut = font.strikeOut();
    look.colour = colour;
    return look;
}

}  // namespace quorvel::links
