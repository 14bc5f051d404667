#include "app/program_entry.h"

#include "app/application_title.h"
#include "app/application_windows.h"
#include "app/leftover_sweep.h"
#include "app/qt_desktop_services.h"
#include "app/quorvel_application.h"
#include "app/read_only_notices.h"
#include "app/tsplashfrm.h"
#include "store/read_only_notice.h"

#include <memory>

namespace quorvel::app {

int runProgram(QuorvelApplication& application, const QString& programFolder,
               Tmainfrm::StartupSequence startupSequence) {
    QtDesktopServices services;
    application.setFailureServices(&services);
    // Files that a write cut short by a kill left behind go before anything
    // is written again.
    removeLeftoverTemporaryFiles(programFolder);
    const store::ReadOnlyNoticeHook readOnlyNotices(readOnlyNoticeBox(services));

    auto splash = std::make_unique<Tsplashfrm>();
    splash->showAndPaint();
    setApplicationTitle(QStringLiteral("Quorvel"));

    int status = 0;
    {
        ApplicationWindows windows =
            createApplicationWindows(programFolder, services, std::move(startupSequence));
        splash.reset();
        windows.mainfrm->show();
        status = application.exec();
    }
    application.setFailureServices(nullptr);
    return status;
}

}  // namespace quorvel::app
