/*
 * Translates column alignments to and from their words, and builds and searches the settings of a
 * column layout. Reading a word compares it with what alignmentText returns, so the spellings
 * exist in one place.
 */
#include "links/column_layout.h"

namespace quorvel::links {

QString alignmentText(ColumnAlignment alignment) {
    switch (alignment) {
        case ColumnAlignment::Right:
            return QStringLiteral("right");
        case ColumnAlignment::Center:
            return QStringLiteral("center");
        case ColumnAlignment::Left:
            break;
    }
    return QStringLiteral("left");
}

std::optional<ColumnAlignment> alignmentFromText(const QString& text) {
    // A new alignment must be added to this list too, or its word is not recognised.
    for (const ColumnAlignment alignment :
         {ColumnAlignment::Left, ColumnAlignment::Right, ColumnAlignment::Center}) {
        if (text.compare(alignmentText(alignment), Qt::CaseInsensitive) == 0) {
            return alignment;
        }
    }
    return std::nullopt;
}

ColumnSetting defaultColumnSetting(const QString& field) {
    ColumnSetting setting;
    setting.field = field;
    setting.titleCaption = field;
    return setting;
}

// When a field stands in the layout twice, the first position is returned.
qsizetype indexOfField(const ColumnLayout& layout, const QString& field) {
    for (qsizetype i = 0; i < layout.size(); ++i) {
        if (layout.at(i).field.compare(field, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace quorvel::links
