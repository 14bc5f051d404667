/*
 * Decides how a grid row is coloured from its status text, its reminder date and the settings. The
 * reminder is tested first, so it wins over the status and also colours a row that has none. The
 * text colour is then derived from whichever background was chosen.
 */
#include "browser/row_colours.h"

#include "engine/errors.h"
#include "store/colour_text.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

namespace quorvel::browser {

namespace {

QColor statusColour(const QString& status, const store::SettingsFile& settings,
                    const QPalette& palette) {
    namespace keys = store::keys;
    const QString text = settings.readString(QString::fromLatin1(keys::kColors), status,
                                             QString::fromLatin1(keys::kStatusColourDefault));
    store::ColourValue value = 0;
    try {
        value = store::colourFromText(text);
    } catch (const EConvertError&) {
        // This call is outside the try block, so the fallback itself has to be a readable colour
        // text; otherwise its error would reach the painting code.
        value = store::colourFromText(QString::fromLatin1(kUnreadableColourFallback));
    }
    QColor colour = store::qColorFromValue(value, palette);
    if (!colour.isValid()) {
        // clNone: no colour of its own, so the grid's base shows.
        colour = palette.color(QPalette::Base);
    }
    return colour;
}

}  // namespace

QColor textColourOn(const QColor& background) {
    // Level 160 still gets white text, 161 gets black.
    return store::greyLevel(background) > 160 ? QColor(Qt::black) : QColor(Qt::white);
}

std::optional<RowColours> rowColours(const QString& status, const QDate& reminder,
                                     const QDate& today, const store::SettingsFile& settings,
                                     const QPalette& palette) {
    // A record without a reminder has an invalid date, which must not count as one long past.
    if (reminder.isValid() && today >= reminder) {
        return RowColours{kReminderColour, textColourOn(kReminderColour)};
    }
    if (status.isEmpty()) {
        return std::nullopt;
    }
    const QColor background = statusColour(status, settings, palette);
    return RowColours{background, textColourOn(background)};
}

}  // namespace quorvel::browser
