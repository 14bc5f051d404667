#include "app/window_placement.h"

#include "app/tmainfrm.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/screen_fit.h"

namespace quorvel::app {

namespace keys = store::keys;

void restoreWindowBounds(Tmainfrm& window, const store::SettingsFile& settings) {
    const int top = settings.readInteger(keys::kPosition, keys::kTop, keys::kTopDefault);
    const int left = settings.readInteger(keys::kPosition, keys::kLeft, keys::kLeftDefault);
    const int height = settings.readInteger(keys::kPosition, keys::kHeight, keys::kHeightDefault);
    const int width = settings.readInteger(keys::kPosition, keys::kWidth, keys::kWidthDefault);
    // The frame's place and the window's size, the same pair that
    // saveWindowPlacement reads back, so a placement on the screen survives a
    // close and a start unchanged. Numbers from an edited file are brought
    // onto the screen: a window of 16777215 pixels takes gigabytes to draw.
    translation::placeWithinScreen(window, {left, top, width, height});
}

void restoreMaximized(Tmainfrm& window, const store::SettingsFile& settings) {
    if (settings.readWindowState(keys::kPosition, keys::kFullSize)) {
        // The flag is added to the current state rather than replacing it, so other state bits
        // survive. A stored value that does not ask for maximizing leaves the window as it is.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void restorePanelSizes(Tmainfrm& window, const store::SettingsFile& settings) {
    window.setLowerPanelHeight(
        settings.readInteger(keys::kPosition, keys::kSubHeight, keys::kSubHeightDefault));
    window.setLeftPanelWidth(
        settings.readInteger(keys::kPosition, keys::kLeftWidth, keys::kLeftWidthDefault));
}

void restoreLowerPanel(Tmainfrm& window, const store::SettingsFile& settings) {
    // Hiding first fixes the starting state, so a stored false ends with a hidden panel whatever
    // was shown before.
    window.setLowerPanelShown(false);
    if (settings.readBool(keys::kPosition, keys::kSubPanel, keys::kSubPanelDefault)) {
        window.setLowerPanelShown(true);
    }
}

void saveWindowPlacement(const Tmainfrm& window, store::SettingsFile& settings) {
    // A window last saved at 800 x 600 and then closed maximized keeps 800 and 600 in the
    // settings. The next start can apply those first and maximize afterwards, which leaves a
    // normal size to return to.
    if (window.isMaximized()) {
        settings.writeWindowState(keys::kPosition, keys::kFullSize, true);
    } else {
        settings.writeWindowState(keys::kPosition, keys::kFullSize, false);
        settings.writeInteger(keys::kPosition, keys::kTop, window.y());
        settings.writeInteger(keys::kPosition, keys::kLeft, window.x());
        settings.writeInteger(keys::kPosition, keys::kHeight, window.height());
        settings.writeInteger(keys::kPosition, keys::kWidth, window.width());
    }
    settings.writeInteger(keys::kPosition, keys::kSubHeight, window.lowerPanelHeight());
    settings.writeInteger(keys::kPosition, keys::kLeftWidth, window.leftPanelWidth());
}

}  // namespace quorvel::app
