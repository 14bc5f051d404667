#include "widgets/failure_report.h"

#include "engine/errors.h"
#include "store/program_texts.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_sink.h"

namespace quorvel::widgets {

using store::shownText;
namespace texts = store::texts;

QString failureText(const std::exception& failure) {
    const char* className = "Exception";
    if (const auto* own = dynamic_cast<const quorvel::Exception*>(&failure)) {
        className = own->className();
    }
    return QString::fromUtf8(className) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
}

void reportFailure(DesktopServices& services, QWidget* parent, const std::exception& failure) {
    services.showError(parent, shownText(texts::kErrorTitle), failureText(failure));
}

void reportCurrentFailure(DesktopServices& services, QWidget* parent) noexcept {
    // Showing the box may fail in turn (no memory left): the sink lets that
    // go no further.
    sinkCurrentFailure(errorDisplay(services, parent));
}

FailureSink errorDisplay(DesktopServices& services, QWidget* parent) {
    return [&services, parent](const std::exception& failure) {
        reportFailure(services, parent, failure);
    };
}

}  // namespace quorvel::widgets
