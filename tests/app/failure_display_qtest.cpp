#include "app/quorvel_application.h"
#include "engine/errors.h"
#include "tests/support/recording_desktop_services.h"

#include <QEvent>
#include <QTest>

#include <stdexcept>

using namespace quorvel;

namespace {

// An object whose handler fails at its first events: the first with one of
// the program's failures, the second with another exception.
class FailingReceiver : public QObject {
  public:
    static constexpr QEvent::Type kFail = QEvent::User;
    int handled = 0;

  protected:
    bool event(QEvent* event) override {
        if (event->type() != kFail) {
            return QObject::event(event);
        }
        ++handled;
        if (handled == 1) {
            throw EDatabaseError("maindb: Field 'NOPE' not found");
        }
        if (handled == 2) {
            throw std::runtime_error("second");
        }
        return true;
    }
};

}  // namespace

// The application object's last net for failures that escape an event handler
// without a guard of its own. (Handlers catch their own failures at their
// boundary; the net is exercised here with an event that the toolkit hands on
// without copying, so nothing of it stays behind.)
class FailureDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void failureEscapingAHandlerIsReportedAndTheLoopGoesOn();
};

void FailureDisplayTest::failureEscapingAHandlerIsReportedAndTheLoopGoesOn() {
    auto* application = qobject_cast<app::QuorvelApplication*>(QCoreApplication::instance());
    QVERIFY(application != nullptr);
    widgets::RecordingDesktopServices services;
    application->setFailureServices(&services);

    FailingReceiver receiver;
    QEvent event(FailingReceiver::kFail);
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), true);
    application->setFailureServices(nullptr);

    QCOMPARE(receiver.handled, 3);
    const QList<widgets::DesktopCall> errors = services.callsNamed("showError");
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[0].arguments.last(), QString("EDatabaseError: maindb: Field 'NOPE' not found"));
    QCOMPARE(errors[1].arguments.last(), QString("Exception: second"));
}

int main(int argc, char** argv) {
    app::QuorvelApplication application(argc, argv);
    FailureDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "failure_display_qtest.moc"
