#include "store/failure_report.h"

#include "engine/errors.h"
#include "store/desktop_services.h"

namespace quorvel::store {

QString failureText(const std::exception& failure) {
    const char* className = "Exception";
    if (const auto* own = dynamic_cast<const quorvel::Exception*>(&failure)) {
        className = own->className();
    }
    return QString::fromUtf8(className) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
}

void reportFailure(DesktopServices& services, QWidget* parent, const std::exception& failure) {
    services.showError(parent, QStringLiteral("Error"), failureText(failure));
}

}  // namespace quorvel::store
