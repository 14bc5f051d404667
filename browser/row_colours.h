#pragma once

#include <QColor>
#include <QDate>
#include <QPalette>
#include <QString>

#include <optional>

namespace quorvel::store {
class SettingsFile;
}

namespace quorvel::browser {

// The colours a grid row is painted in instead of the grid's own look.
struct RowColours {
    QColor background;
    QColor text;
    bool operator==(const RowColours&) const = default;
};

// The red of a row whose reminder has come, with white text.
inline const QColor kReminderColour{255, 0, 0};
// A colour text in [Colors] that names no colour is shown as the default
// status colour; the settings dialog only ever writes readable texts.
inline constexpr char kUnreadableColourFallback[] = "clSilver";

// Black text on a light background (grey level above 160), else white.
QColor textColourOn(const QColor& background);

// A row's colours: red once its reminder date has come (today on or after it),
// else the colour that [Colors] gives its status (clSilver for a status without
// a key), else none: a row without a status keeps the grid's look. The colour
// is read from the settings file on each call, so a change shows at the next
// repaint.
std::optional<RowColours> rowColours(const QString& status, const QDate& reminder,
                                     const QDate& today, const store::SettingsFile& settings,
                                     const QPalette& palette);

}  // namespace quorvel::browser
