#include "app/quorvel_application.h"
#include "engine/errors.h"
#include "store/recording_desktop_services.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace quorvel;

// The application object's default display of failures that escape event
// handlers without a guard of their own.
class FailureDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void failureEscapingAHandlerIsReportedAndTheWindowStaysUsable();
};

void FailureDisplayTest::failureEscapingAHandlerIsReportedAndTheWindowStaysUsable() {
    auto* application = qobject_cast<app::QuorvelApplication*>(QCoreApplication::instance());
    QVERIFY(application != nullptr);
    store::RecordingDesktopServices services;
    application->setFailureServices(&services);

    QPushButton button("Fail");
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] {
        ++clicks;
        if (clicks == 1) {
            throw EDatabaseError("maindb: Field 'NOPE' not found");
        }
        throw std::runtime_error("second");
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // The clicks are delivered as the event loop delivers them, through the
    // application object. The events live in this frame: a failure unwinds
    // only the frames between the application object and the handler.
    const QPointF centre = QRectF(button.rect()).center();
    for (int i = 0; i < 2; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, button.mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);
    }
    application->setFailureServices(nullptr);

    QCOMPARE(clicks, 2);
    const QList<store::DesktopCall> errors = services.callsNamed("showError");
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors[0].arguments.last(), QString("EDatabaseError: maindb: Field 'NOPE' not found"));
    QCOMPARE(errors[1].arguments.last(), QString("Exception: second"));
    QVERIFY(!button.isDown());
}

// Qt is built without clean-ups for exceptions, so a failure that unwinds
// through QApplication::notify leaves that frame's copy of the mouse event
// behind (a few hundred bytes per reported failure); the suppressions file
// beside this test names exactly those allocations.
int main(int argc, char** argv) {
    app::QuorvelApplication application(argc, argv);
    FailureDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "failure_display_qtest.moc"
