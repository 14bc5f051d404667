#include "app/quorvel_application.h"

#include "widgets/failure_report.h"

#include <exception>

namespace quorvel::app {

QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuorvelApplication::notify(QObject* receiver, QEvent* event) {
    if (services_ == nullptr) {
        return QApplication::notify(receiver, event);
    }
    // The last net: handlers catch their own failures at their boundary, and
    // one that gets here has unwound through the toolkit's frames already.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        widgets::reportCurrentFailure(*services_, activeWindow());
        return false;
    }
}

}  // namespace quorvel::app
