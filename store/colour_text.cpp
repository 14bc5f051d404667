/*
 * Converts colours between three forms: the text in settings and tables, the stored 32-bit value,
 * and the QColor that is drawn or picked. Two constant tables drive it, one of fixed colours and
 * one of desktop roles resolved through the palette passed in. Reading accepts names from both
 * tables, while writing gives names only to the fixed colours, so a desktop role is written as a
 * number.
 */
#include "store/colour_text.h"

#include "engine/errors.h"
#include "store/integer_text.h"

#include <QHash>

#include <array>

namespace quorvel::store {

namespace {

struct NamedColour {
    const char* name;
    // Red sits in the lowest byte, so clMaroon, 0x000080, is red 128 and not blue.
    ColourValue value;
};

// The colours a picked colour can turn into, in the order a value is matched.
constexpr std::array<NamedColour, 16> kNamedColours{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
}};

// Desktop colour roles, value kSystemColourFlag + index, and the palette colour
// that plays the same part on a Qt desktop.
struct SystemColour {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// A row's position is its stored number: clWindow is row 5, hence 0x80000005. Inserting or
// reordering rows would change the meaning of values already saved.
constexpr std::array<SystemColour, kSystemColourCount> kSystemColours{{
    {"clScrollBar", QPalette::Active, QPalette::Button},
    {"clBackground", QPalette::Active, QPalette::Window},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clInactiveCaption", QPalette::Inactive, QPalette::Highlight},
    {"clMenu", QPalette::Active, QPalette::Window},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowFrame", QPalette::Active, QPalette::Shadow},
    {"clMenuText", QPalette::Active, QPalette::WindowText},
    {"clWindowText", QPalette::Active, QPalette::Text},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clActiveBorder", QPalette::Active, QPalette::Window},
    {"clInactiveBorder", QPalette::Inactive, QPalette::Window},
    {"clAppWorkSpace", QPalette::Active, QPalette::Dark},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clInactiveCaptionText", QPalette::Inactive, QPalette::HighlightedText},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
}};

constexpr char kNoColourName[] = "clNone";

// Every name a colour text may hold, case-folded, with its stored value.
const QHash<QString, ColourValue>& colourNames() {
    // Built on the first call and shared afterwards; the keys are case-folded, so a lookup must
    // fold its text the same way.
    static const QHash<QString, ColourValue> names = [] {
        QHash<QString, ColourValue> result;
        for (const NamedColour& colour : kNamedColours) {
            result.insert(QString::fromLatin1(colour.name).toCaseFolded(), colour.value);
        }
        for (std::size_t i = 0; i < kSystemColours.size(); ++i) {
            result.insert(QString::fromLatin1(kSystemColours[i].name).toCaseFolded(),
                          kSystemColourFlag + static_cast<ColourValue>(i));
        }
        result.insert(QString::fromLatin1(kNoColourName).toCaseFolded(), kNoColour);
        return result;
    }();
    return names;
}

}  // namespace

ColourValue colourFromText(const QString& text) {
    const QString name = text.trimmed();
    const QHash<QString, ColourValue>& names = colourNames();
    if (const auto it = names.constFind(name.toCaseFolded()); it != names.cend()) {
        return *it;
    }
    if (const auto number = parseInteger(name)) {
        return static_cast<ColourValue>(*number);
    }
    // The message quotes the text as it was given, before trimming.
    throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
}

QString textFromColour(ColourValue value) {
    for (const NamedColour& colour : kNamedColours) {
        if (colour.value == value) {
            return QString::fromLatin1(colour.name);
        }
    }
    // Desktop roles and clNone end here too: clWindow gives "$80000005" and clNone "$1FFFFFFF".
    // The padding keeps leading zeros, so there are always eight digits.
    return u'$' + QString::number(value, 16).toUpper().rightJustified(8, u'0');
}

QColor qColorFromValue(ColourValue value, const QPalette& palette) {
    // Must come before the byte split below, which would turn 0x1FFFFFFF into white.
    if (value == kNoColour) {
        return {};
    }
    // The whole top byte must be 0x80; a value such as 0x81000005 is read as plain red, green and
    // blue.
    if ((value & 0xFF000000u) == kSystemColourFlag) {
        const ColourValue index = value & 0x00FFFFFFu;
        // The last role is index 24, so 0x80000019 gives an invalid colour instead of reading past
        // the table.
        if (index >= kSystemColours.size()) {
            return {};
        }
        const SystemColour& colour = kSystemColours[index];
        return palette.color(colour.group, colour.role);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

ColourValue valueFromQColor(const QColor& colour) {
    // An invalid QColor has zero components and would otherwise be stored as black.
    if (!colour.isValid()) {
        return kNoColour;
    }
    const QColor rgb = colour.toRgb();
    // Red 255, green 128, blue 0 becomes 0x000080FF. The top byte stays zero and alpha is dropped,
    // so a valid picked colour can't be mistaken for a desktop role or clNone.
    return static_cast<ColourValue>(rgb.red()) | static_cast<ColourValue>(rgb.green()) << 8 |
           static_cast<ColourValue>(rgb.blue()) << 16;
}

// Adding 1 before the integer division rounds to nearest: a sum of 481 gives 160, and 482 gives
// 161.
int greyLevel(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    const int sum = rgb.red() + rgb.green() + rgb.blue();
    // A third of a whole number is never exactly half-way, so this is rounding.
    return (sum + 1) / 3;
}

}  // namespace quorvel::store
