#pragma once

#include "app/tmainfrm.h"
#include "widgets/failure_sink.h"

#include <QString>

#include <exception>
#include <functional>

namespace quorvel::browser {
class IssueBrowser;
}
namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::translation {
class TLangManager;
}

class Tmainfrm;

namespace quorvel::app {

// The work the main window does once at the end of its creation, in this
// order: the interface language, the window's place and panels, the log-on
// name, the update server list, the backup folder and the start-up backup,
// first-start detection, reopening the last database with its session and
// the reminders that have come in it, the product website on the first start,
// and the timer of the final caption.
// A settings file that cannot be read is told first; the sequence then goes on
// with the defaults and passes over the steps from the start-up backup to the
// website, since each of them writes the settings file.
//
// A failure ends the sequence at the failing step and is raised; the window's
// creation reports it in an error box and opens the window in the state the
// completed steps left.
void runStartupSequence(Tmainfrm& window, browser::IssueBrowser& browser,
                        translation::TLangManager& languages);

// The start-up work of the running program, for the main window's creation:
// the sequence with the window's browser and translation manager.
Tmainfrm::StartupSequence programStartupSequence();

// The steps that stand on their own, in the order the sequence runs them.

// A step tells a failure it goes on after to the sink it is given: the
// sequence's is the error box it shows its own failure in.

// Tells, once per run, that the settings' `CodePage` cannot be used and that
// CP1252 stands in for it (store/code_page_choice.h); the sequence goes on. An
// unknown code page fails the sequence.
void reportUnusableCodePage(const store::SettingsFile& settings,
                            const widgets::FailureSink& report);

// Points the translation manager at the languages folder and picks the saved
// language, or "langEnglish" when the saved one has no file and English has;
// language files are read in the code page of the settings. Each change
// translates the windows that exist. A language file that cannot be read (not
// a regular file, larger than 8 MB) is reported and passed over: the windows
// keep their built-in texts and the sequence goes on.
void selectLanguage(translation::TLangManager& languages, const store::SettingsFile& settings,
                    const QString& programFolder, const widgets::FailureSink& report);

// Fills the update server list from "servers.txt"; the update button works
// only with at least one server. A file that cannot be read is reported and
// leaves the list empty; the sequence goes on.
void loadServerList(Tmainfrm& window, const widgets::FailureSink& report);

// On the first start, when a main table lies in the program folder, makes it
// the database that start-up reopens.
void detectFirstStart(store::SettingsFile& settings, const QString& programFolder);

// After a start-up backup: backs up the last used database too (when it
// exists) into the backup folder's "databases" folder; a failure is told in
// the status bar and the start goes on.
void backUpLastDatabase(Tmainfrm& window);

// Reopens the last used database with its session when the settings ask for
// it; a database that is gone is told in an information box.
void reopenLastDatabase(Tmainfrm& window, browser::IssueBrowser& browser);

// Opens the product website once, on the first start.
void openWebsiteOnFirstStart(Tmainfrm& window);

}  // namespace quorvel::app
