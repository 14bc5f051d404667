#pragma once

namespace quorvel::browser {
class IssueBrowser;
}
namespace quorvel::store {
class SettingsFile;
}

class Tmainfrm;

namespace quorvel::app {

// The product, column filter and main table filter as the user left them,
// section SavedSession of the settings file.

// Brings back the saved session once the main table is open and the product
// list filled: selects the product (without narrowing to it), restores the
// column chooser and runs the column choice, restores the value box, and
// switches the saved filter text back on when it was on. A saved filter the
// table rejects is raised, with the table left unfiltered.
void restoreSessionState(Tmainfrm& window, browser::IssueBrowser& browser,
                         const store::SettingsFile& settings);

// Writes the session keys from the controls and the main table's filter. The
// caller groups them in a settings batch when they must reach the file together
// with other keys.
void saveSessionState(const Tmainfrm& window, browser::IssueBrowser& browser,
                      store::SettingsFile& settings);

}  // namespace quorvel::app
