#pragma once

#include "app/tmainfrm.h"

#include <memory>

namespace quorvel::app {

// The four windows the program keeps from start to end. The main window is
// created first, because its start-up sequence must run before the editors
// and the settings dialog exist; the dialogs stay hidden until called.
// Destroyed in the reverse order of creation.
struct ApplicationWindows {
    std::unique_ptr<Tmainfrm> mainfrm;
    std::unique_ptr<editors::Tmainissuefrm> mainissuefrm;
    std::unique_ptr<editors::Tsubissuefrm> subissuefrm;
    std::unique_ptr<settings::Tsettingfrm> settingfrm;

    ApplicationWindows();
    ~ApplicationWindows();
    ApplicationWindows(ApplicationWindows&&) noexcept;
    ApplicationWindows& operator=(ApplicationWindows&&) noexcept;
};

// After every change of language, the texts the program shows beyond the
// windows' designs follow it: detail lines, names of status bar messages.
void followLanguageChanges(const ApplicationWindows& windows);

ApplicationWindows createApplicationWindows(const QString& programFolder,
                                            widgets::DesktopServices& services,
                                            Tmainfrm::StartupSequence startupSequence = {});

}  // namespace quorvel::app
