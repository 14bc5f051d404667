#include "app/deferred_caption.h"

#include "app/application_title.h"
#include "app/tmainfrm.h"
#include "widgets/desktop_services.h"
#include "widgets/guarded.h"

#include <QTimer>

#include <exception>

namespace quorvel::app {

namespace {

QString programCaption() {
    return QStringLiteral("Quorvel\u00AE ") + Tmainfrm::versionText();
}

void setFinalCaption(Tmainfrm& window) {
    widgets::guarded(window.desktopServices(), &window, [&] {
        const QString caption = programCaption();
        window.setWindowTitle(caption);
        setApplicationTitle(caption);
        if (window.desktopServices().isAdministrator()) {
            window.setWindowTitle(finalCaption(true));
        }
    });
}

}  // namespace

QString finalCaption(bool administrator) {
    return administrator ? QStringLiteral("^") + programCaption() : programCaption();
}

void startCaptionTimer(Tmainfrm& window) {
    // The window is the timer's context: a window destroyed before the tick
    // takes the pending caption with it.
    QTimer::singleShot(kCaptionDelayMs, &window, [&window] { setFinalCaption(window); });
}

}  // namespace quorvel::app
