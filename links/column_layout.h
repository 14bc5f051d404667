#pragma once

#include "store/colour_text.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::links {

// How a column title or a column's cells place their text.
enum class ColumnAlignment { Left, Right, Center };

// The words the grid set-up dialog shows and the layout files hold: "left",
// "right" and "center".
QString alignmentText(ColumnAlignment alignment);
// Any letter case; nothing for another word.
std::optional<ColumnAlignment> alignmentFromText(const QString& text);

// A font as a column layout keeps it, laid over the grid's own font: an empty
// family or a size of 0 keeps the grid's, the styles are always set, and a text
// colour of clNone keeps the grid's text colour.
struct FontLook {
    QString family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    store::ColourValue colour = store::kNoColour;
    bool operator==(const FontLook&) const = default;
};

// One column of a grid: the field it shows and how it shows it. Colours of
// clNone keep the grid's own background.
struct ColumnSetting {
    QString field;
    QString titleCaption;  // empty: the field's name as the table spells it
    ColumnAlignment titleAlignment = ColumnAlignment::Left;
    store::ColourValue titleColour = store::kNoColour;
    FontLook titleFont;
    ColumnAlignment cellAlignment = ColumnAlignment::Left;
    store::ColourValue cellColour = store::kNoColour;
    FontLook cellFont;
    int width = 0;  // in pixels; 0 gives the grid's default width
    bool operator==(const ColumnSetting&) const = default;
};

// A grid's column layout: the columns it shows, in the order it shows them.
using ColumnLayout = QList<ColumnSetting>;

// The look of a column without a layout: titled by its field name, every other
// setting the grid's own.
ColumnSetting defaultColumnSetting(const QString& field);

// Where the field of that name (any letter case) stands in the layout; -1 when
// the layout does not show it.
qsizetype indexOfField(const ColumnLayout& layout, const QString& field);

}  // namespace quorvel::links
