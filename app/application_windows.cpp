#include "app/application_windows.h"

#include "app/main_issue_commands.h"
#include "app/sub_issue_wiring.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "translation/qt_form_translator.h"

#include <QTableView>

namespace quorvel::app {

ApplicationWindows::ApplicationWindows() = default;
ApplicationWindows::ApplicationWindows(ApplicationWindows&&) noexcept = default;
ApplicationWindows& ApplicationWindows::operator=(ApplicationWindows&&) noexcept = default;

ApplicationWindows::~ApplicationWindows() {
    // Reverse order of creation; the main window forgets the dialogs first so
    // that it never holds a pointer to a destroyed one.
    if (mainfrm) {
        mainfrm->attachDialogs(nullptr, nullptr, nullptr);
        mainfrm->issueBrowser().setEditCommands({}, {});
    }
    settingfrm.reset();
    subissuefrm.reset();
    mainissuefrm.reset();
    mainfrm.reset();
}

ApplicationWindows createApplicationWindows(const QString& programFolder,
                                            store::DesktopServices& services,
                                            Tmainfrm::StartupSequence startupSequence) {
    ApplicationWindows windows;
    windows.mainfrm =
        std::make_unique<Tmainfrm>(programFolder, services, std::move(startupSequence));
    // Each dialog is translated as soon as it has been created, and again
    // with the main window at every change of language.
    translation::TLangManager& languages = windows.mainfrm->lngmanager;
    windows.mainissuefrm = std::make_unique<editors::Tmainissuefrm>();
    translation::attachTranslator(*windows.mainissuefrm, languages);
    windows.subissuefrm = std::make_unique<editors::Tsubissuefrm>();
    translation::attachTranslator(*windows.subissuefrm, languages);
    Tmainfrm& main = *windows.mainfrm;
    // New status colours show at once: the grids read them at every drawing.
    auto repaintGrids = [&main] {
        main.maingrid->viewport()->update();
        main.subgrid->viewport()->update();
    };
    windows.settingfrm = std::make_unique<settings::Tsettingfrm>(
        main.programFolder(), main.settingsFile(), main.desktopServices(), main.lngmanager,
        repaintGrids);
    translation::attachTranslator(*windows.settingfrm, languages);
    windows.mainfrm->attachDialogs(windows.mainissuefrm.get(), windows.subissuefrm.get(),
                                   windows.settingfrm.get());
    connectMainIssueCommands(*windows.mainfrm, *windows.mainissuefrm);
    const auto subEdit = wireSubIssueCommands(*windows.mainfrm, *windows.subissuefrm);
    windows.mainfrm->issueBrowser().setSubEditCommand(subEdit);
    return windows;
}

}  // namespace quorvel::app
