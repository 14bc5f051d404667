#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>

namespace quorvel::store {

// A colour as the settings file and the status table store it: 00BBGGRR (red in
// the lowest byte), or 80000000 + a desktop colour role, or kNoColour.
using ColourValue = std::uint32_t;

inline constexpr ColourValue kSystemColourFlag = 0x80000000u;
inline constexpr ColourValue kNoColour = 0x1FFFFFFFu;  // clNone
inline constexpr int kSystemColourCount = 25;          // clScrollBar .. clInfoBk

// A colour name of the sixteen-name table or of the desktop colour roles ("clRed",
// "clbtnface", any case), or an integer in decimal or "$"/"0x" hexadecimal.
// Throws quorvel::EConvertError("'<text>' is not a valid integer value") for a
// text that is neither.
ColourValue colourFromText(const QString& text);

// The name of the sixteen-name table when the value is one of them, else "$" and
// eight upper-case hexadecimal digits ("$000080FF").
QString textFromColour(ColourValue value);

// The colour a stored value shows on this desktop: desktop roles come from the
// palette, clNone (and an unknown role) is an invalid QColor, anything else the
// red, green and blue of its low three bytes.
QColor qColorFromValue(ColourValue value, const QPalette& palette);

// The stored value of a picked colour; an invalid QColor is clNone.
ColourValue valueFromQColor(const QColor& colour);

// The mean of red, green and blue rounded to the nearest integer, 0 to 255.
// Text on a background whose grey level is above 160 is drawn black, else white.
int greyLevel(const QColor& colour);

}  // namespace quorvel::store
