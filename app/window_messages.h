#pragma once

namespace quorvel::app {

// The main window's message lines (Tmainfrm::messages), in their untranslated
// form; a language file may replace them.
// Line 0: start-up found no table at the last used database's path.
inline constexpr char kMissingDatabaseMessage[] =
    "Last used database can not be found or path has changed! Please open that manually again.";

}  // namespace quorvel::app
