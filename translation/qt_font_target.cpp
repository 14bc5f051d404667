#include "translation/qt_font_target.h"

#include "translation/property_rows.h"
#include "translation/property_values.h"
#include "translation/screen_fit.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace quorvel::translation {

namespace {

using FontOf = QPointer<QWidget>;

template <typename Change>
void change(FontOf& widget, Change&& apply) {
    if (widget) {
        QFont font = widget->font();
        apply(font);
        widget->setFont(font);
    }
}

// The pixels of the smallest and largest font sizes at the widget's
// resolution.
int pixelsWithin(const FontOf& widget, qint64 pixels) {
    const qint64 dotsPerInch = widget ? std::max(widget->logicalDpiY(), 1) : 96;
    const qint64 fewest = (kSmallestFontPoints * dotsPerInch + 36) / 72;
    const qint64 most = (kLargestFontPoints * dotsPerInch + 36) / 72;
    return int(std::clamp(pixels, fewest, most));
}

void setStyle(FontOf& widget, const QString& name, const QStringList& styles) {
    bool bold = false, italic = false, underline = false, strikeOut = false;
    for (const QString& style : styles) {
        if (style.compare(QLatin1String("fsBold"), Qt::CaseInsensitive) == 0) {
            bold = true;
        } else if (style.compare(QLatin1String("fsItalic"), Qt::CaseInsensitive) == 0) {
            italic = true;
        } else if (style.compare(QLatin1String("fsUnderline"), Qt::CaseInsensitive) == 0) {
            underline = true;
        } else if (style.compare(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive) == 0) {
            strikeOut = true;
        } else {
            refuse(name, style);
        }
    }
    change(widget, [&](QFont& font) {
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strikeOut);
    });
}

// Sizes outside the readable range are taken as its nearest end: the window
// grows with its fonts, and one of 1000 points fills gigabytes.
constexpr PropertyRow<FontOf> kFontRows[] = {
    {.name = "Name",
     .access =
         [](FontOf& widget, const QString& value) {
             change(widget, [&](QFont& font) { font.setFamily(value); });
         }},
    {.name = "Size",
     .access =
         [](FontOf& widget, const QString& name, qint64 value) {
             checkedInt(name, value, 1, std::numeric_limits<int>::max());
             const int points = fontPointsWithin(value);
             change(widget, [&](QFont& font) { font.setPointSize(points); });
         }},
    // A negative height is the characters' own height, a positive one the
    // line's; either way the size in pixels.
    {.name = "Height",
     .access =
         [](FontOf& widget, const QString& name, qint64 value) {
             if (value == 0) {
                 refuse(name, QString::number(value));
             }
             const qint64 pixels = value < 0 ? -value : value;
             const int size = pixelsWithin(widget, pixels);
             change(widget, [&](QFont& font) { font.setPixelSize(size); });
         }},
    {.name = "Style", .access = &setStyle},
};

}  // namespace

std::unique_ptr<PropertyTarget> fontTarget(QWidget* widget) {
    return std::make_unique<RowsTarget<FontOf>>(FontOf(widget), kFontRows);
}

}  // namespace quorvel::translation
