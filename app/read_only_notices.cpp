#include "app/read_only_notices.h"

#include "store/program_texts.h"
#include "widgets/desktop_services.h"

#include <QApplication>

namespace quorvel::app {

std::function<void(const QString& text)> readOnlyNoticeBox(widgets::DesktopServices& services) {
    return [&services](const QString& text) {
        services.showInformation(QApplication::activeWindow(),
                                 store::shownText(store::texts::kInformationTitle), text);
    };
}

}  // namespace quorvel::app
