#include "app/startup_sequence.h"

#include "app/database_backup.h"
#include "app/deferred_caption.h"
#include "app/reminders.h"
#include "app/session_state.h"
#include "app/startup_backup.h"
#include "app/tmainfrm.h"
#include "app/window_messages.h"
#include "app/window_placement.h"
#include "browser/issue_browser.h"
#include "browser/last_used_path.h"
#include "engine/errors.h"
#include "links/website.h"
#include "store/bounded_file.h"
#include "store/code_page_choice.h"
#include "store/issue_schema.h"
#include "store/latin.h"
#include "store/list_file.h"
#include "store/program_folder.h"
#include "store/program_texts.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"
#include "translation/following_texts.h"
#include "translation/tlangcore.h"
#include "translation/tlangmanager.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_report.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>
#include <optional>

namespace quorvel::app {

namespace keys = store::keys;

namespace {

constexpr char kLanguagesFolder[] = "language";
constexpr char kFallbackLanguage[] = "langEnglish";
constexpr char kLanguageFileExtension[] = ".lng";
constexpr char kServerListFile[] = "servers.txt";
using store::latin;

// False for a folder as well as for a missing path, so a folder named like a table is not taken
// for one.
bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// Anything at the path, so that a language file that is not a regular one is
// read, refused and told rather than taken for a missing one.
bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

// The window's own message line, so a language file's translation is shown.
QString missingDatabaseMessage(const Tmainfrm& window) {
    // The window puts this message first in its list; the built-in text serves only when the list
    // is empty.
    return window.messages.isEmpty() ? latin(kMissingDatabaseMessage) : window.messages.first();
}

}  // namespace

void reportUnusableCodePage(const store::SettingsFile& settings,
                            const widgets::FailureSink& report) {
    const store::CodePageChoice codePage = store::codePageOfSettings(settings);
    if (!codePage.refusal.isEmpty()) {
        report(Exception(codePage.refusal.toStdString()));
    }
}

void selectLanguage(translation::TLangManager& languages, const store::SettingsFile& settings,
                    const QString& programFolder, const widgets::FailureSink& report) {
    const QString language =
        settings.readString(keys::kSettings, keys::kLanguage, latin(keys::kLanguageDefault));
    if (translation::TLangCore* core = translation::GetLangCore()) {
        core->SetCodePage(store::codePageOfSettings(settings).codec.codePage());
    }
    // Taking the folder already loads a language (the first one found when
    // the current one is not there), so both steps may meet a file that cannot
    // be read; one that both meet is told once.
    QStringList told;
    const auto passOver = [&](const auto& step) {
        try {
            step();
        } catch (const store::RefusedSmallFile& failure) {
            const QString message = QString::fromUtf8(failure.what());
            if (!told.contains(message)) {
                told << message;
                report(failure);
            }
        }
    };
    const QString folder = store::withTrailingSeparator(
        store::findIgnoringCase(programFolder, latin(kLanguagesFolder)));
    passOver([&] { languages.SetLangsDir(folder); });
    const qsizetype extension = qsizetype(sizeof kLanguageFileExtension) - 1;
    if (!language.isEmpty() && exists(store::findIgnoringCase(folder, language))) {
        passOver([&] {
            languages.SetCurrentLang(language.chopped(std::min(extension, language.size())));
        });
    } else if (exists(store::findIgnoringCase(
                   folder, latin(kFallbackLanguage) + latin(kLanguageFileExtension)))) {
        passOver([&] { languages.SetCurrentLang(latin(kFallbackLanguage)); });
    }
}

void loadServerList(Tmainfrm& window, const widgets::FailureSink& report) {
    window.serverlist->clear();
    const QString path = store::findIgnoringCase(window.programFolder(), latin(kServerListFile));
    const store::TextCodec codec = store::codePageOfSettings(window.settingsFile()).codec;
    std::optional<QStringList> servers;
    try {
        servers = store::readListFile(path, codec);
    } catch (const store::RefusedSmallFile& failure) {
        // The update button is the only thing that needs the list.
        report(failure);
    }
    if (servers) {
        window.serverlist->addItems(*servers);
    }
    const bool any = window.serverlist->count() > 0;
    if (any) {
        window.serverlist->setCurrentRow(0);
    }
    window.updatebtn->setEnabled(any);
}

void detectFirstStart(store::SettingsFile& settings, const QString& programFolder) {
    // The presence of the key counts, not its value: a stored false also means that this is not
    // the first start.
    if (settings.keyExists(keys::kDatabase, keys::kDBOpen)) {
        return;
    }
    const QString mainTable = store::findIgnoringCase(programFolder, latin(store::kMainTableFile));
    if (!isFile(mainTable)) {
        return;
    }
    // Only the file name is stored; reopenLastDatabase resolves it against the program folder. The
    // key tested above is written last, so a refused write here leaves the detection to be tried
    // again at the next start.
    settings.writeString(keys::kDatabase, keys::kLastUsed, latin(store::kMainTableFile));
    settings.writeBool(keys::kDatabase, keys::kDBOpen, true);
}

void reopenLastDatabase(Tmainfrm& window, browser::IssueBrowser& browser) {
    store::SettingsFile& settings = window.settingsFile();
    if (!settings.readBool(keys::kDatabase, keys::kDBOpen, keys::kDBOpenDefault)) {
        return;
    }
    const QString lastUsed =
        settings.readString(keys::kDatabase, keys::kLastUsed, latin(keys::kLastUsedDefault));
    const QString path = browser::mainTablePathFromLastUsed(window.programFolder(), lastUsed);
    if (!isFile(path)) {
        window.desktopServices().showInformation(&window,
                                                 store::shownText(store::texts::kInformationTitle),
                                                 missingDatabaseMessage(window));
        return;
    }
    browser.reopenDatabase(path);
    restoreSessionState(window, browser, settings);
}

void openWebsiteOnFirstStart(Tmainfrm& window) {
    store::SettingsFile& settings = window.settingsFile();
    // A stored true means that the site has already been opened.
    if (settings.readBool(keys::kSettings, keys::kOpenSite, keys::kOpenSiteDefault)) {
        return;
    }
    // Stored before the site is opened, so a failure to open it does not bring the attempt back at
    // each start.
    settings.writeBool(keys::kSettings, keys::kOpenSite, true);
    links::openProductWebsite(settings, window.desktopServices());
}

void backUpLastDatabase(Tmainfrm& window) {
    store::SettingsFile& settings = window.settingsFile();
    const QString lastUsed =
        settings.readString(keys::kDatabase, keys::kLastUsed, latin(keys::kLastUsedDefault));
    const QString path = browser::mainTablePathFromLastUsed(window.programFolder(), lastUsed);
    if (!isFile(path)) {
        return;
    }
    const QString failure =
        backUpDatabase(store::findIgnoringCase(window.programFolder(), latin(kBackupFolderName)),
                       path, window.desktopServices().now(),
                       settings.readInteger(keys::kSettings, keys::kBackupGenerations,
                                            keys::kBackupGenerationsDefault));
    if (failure.isEmpty()) {
        return;
    }
    // Told once, where the bar's messages stand; the start goes on.
    QLabel* message = translation::addStatusMessage(*window.sb_panel, "sb_backupmessage",
                                                    store::texts::kBackupMessageName);
    message->setText(failure);
    message->show();
}

void runStartupSequence(Tmainfrm& window, browser::IssueBrowser& browser,
                        translation::TLangManager& languages) {
    store::SettingsFile& settings = window.settingsFile();
    const QString& programFolder = window.programFolder();

    const widgets::FailureSink report = widgets::errorDisplay(window.desktopServices(), &window);

    // A settings file that cannot be read gives every default and refuses every
    // write, so that it is never replaced by one built from nothing. The user
    // is told once, and the steps that must write (the backup counter, the
    // first start, the website's flag) are passed over.
    const std::optional<Exception> unreadableSettings = settings.readFailure();
    if (unreadableSettings) {
        report(*unreadableSettings);
    }
    reportUnusableCodePage(settings, report);
    selectLanguage(languages, settings, programFolder, report);
    restoreWindowBounds(window, settings);
    window.setLogOnName(window.desktopServices().logOnName());
    window.statusPanel(browser::kProgramFolderPanel)->setText(programFolder);
    restoreMaximized(window, settings);
    restorePanelSizes(window, settings);
    restoreLowerPanel(window, settings);
    loadServerList(window, report);
    ensureBackupFolder(programFolder);
    if (!unreadableSettings) {
        if (runStartupBackup(settings, programFolder)) {
            backUpLastDatabase(window);
        }
        detectFirstStart(settings, programFolder);
        reopenLastDatabase(window, browser);
        // The reminders that have come, over the whole database just reopened.
        window.reminders().showAtStartup();
        openWebsiteOnFirstStart(window);
    }
    startCaptionTimer(window);
}

Tmainfrm::StartupSequence programStartupSequence() {
    // Captures nothing: browser and manager are taken from the window when the sequence runs, by
    // which time its constructor has made both.
    return [](Tmainfrm& window) {
        runStartupSequence(window, window.issueBrowser(), window.lngmanager);
    };
}

}  // namespace quorvel::app
