#pragma once

namespace quorvel::store {
class SettingsFile;
}

class Tmainfrm;

namespace quorvel::app {

// The main window's place, size and panels as the user left them, section
// Position of the settings file. Every place and size is kept on the screen:
// within the available area of the screen the window lands on, and at least
// the window's minimum size.

// Top, Left, Height and Width become the window's frame position and size.
void restoreWindowBounds(Tmainfrm& window, const store::SettingsFile& settings);
// Maximizes the window when FullSize reads exactly "Yes"; before the window is
// shown, it takes effect when it is shown.
void restoreMaximized(Tmainfrm& window, const store::SettingsFile& settings);
// SubHeight and LeftWidth become the lower panel's height and the left panel's
// width, each within the window.
void restorePanelSizes(Tmainfrm& window, const store::SettingsFile& settings);
// The lower panel and its splitter are hidden, then shown when SubPanel reads
// true.
void restoreLowerPanel(Tmainfrm& window, const store::SettingsFile& settings);

// Writes FullSize and, only when the window is not maximized, its bounds, so a
// maximized window keeps the last normal bounds for a later restore; then the
// panel sizes.
void saveWindowPlacement(const Tmainfrm& window, store::SettingsFile& settings);

}  // namespace quorvel::app
