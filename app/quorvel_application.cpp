#include "app/quorvel_application.h"

#include "app/failure_report.h"

#include <exception>

namespace quorvel::app {

QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuorvelApplication::notify(QObject* receiver, QEvent* event) {
    if (services_ == nullptr) {
        return QApplication::notify(receiver, event);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFailure(*services_, activeWindow(), failure);
        return false;
    }
}

}  // namespace quorvel::app
