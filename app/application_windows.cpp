#include "app/application_windows.h"

#include "app/main_issue_wiring.h"
#include "app/sub_issue_wiring.h"
#include "browser/grid_side.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "editors/tsubissuefrm.h"
#include "settings/tsettingfrm.h"
#include "translation/following_texts.h"
#include "translation/qt_form_translator.h"

#include <QTableView>

#include <array>

namespace quorvel::app {

ApplicationWindows::ApplicationWindows() = default;
ApplicationWindows::ApplicationWindows(ApplicationWindows&&) noexcept = default;
ApplicationWindows& ApplicationWindows::operator=(ApplicationWindows&&) noexcept = default;

ApplicationWindows::~ApplicationWindows() {
    // Reverse order of creation; the main window forgets the dialogs first so
    // that it never holds a pointer to a destroyed one.
    if (mainfrm) {
        mainfrm->lngmanager.AfterAllTranslate = nullptr;
        mainfrm->attachDialogs(nullptr, nullptr, nullptr);
        mainfrm->issueBrowser().setEditCommands({}, {});
    }
    settingfrm.reset();
    subissuefrm.reset();
    mainissuefrm.reset();
    mainfrm.reset();
}

void followLanguageChanges(const ApplicationWindows& windows) {
    const std::array<QWidget*, 4> all{windows.mainfrm.get(), windows.mainissuefrm.get(),
                                      windows.subissuefrm.get(), windows.settingfrm.get()};
    Tmainfrm* main = windows.mainfrm.get();
    main->lngmanager.AfterAllTranslate = [all, main](translation::TLangManager&) {
        // What the program put up at run time speaks the new language too;
        // the detail lines take the editors' new captions at once, not at
        // the next click.
        for (QWidget* window : all) {
            translation::refreshFollowingTexts(*window);
        }
        main->issueBrowser().mainSide().recaptionDetails();
        main->issueBrowser().subSide().recaptionDetails();
    };
}

ApplicationWindows createApplicationWindows(const QString& programFolder,
                                            widgets::DesktopServices& services,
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
    wireMainIssueCommands(*windows.mainfrm, *windows.mainissuefrm);
    wireSubIssueCommands(*windows.mainfrm, *windows.subissuefrm);
    followLanguageChanges(windows);
    return windows;
}

}  // namespace quorvel::app
