#pragma once

#include "app/tmainfrm.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace quorvel::session_testing {

// Leaves the program by its close box or its Exit button.
inline void leave(app::Tmainfrm& window, bool byExit) {
    if (byExit) {
        QTest::mouseClick(window.btn_exit, Qt::LeftButton);
    } else {
        window.close();
    }
}

// Runs the application's event loop with `leave` as its first event; true when
// the loop ended because the program asked to end. Should the program go on
// running, the loop is stopped after a minute so that the test fails rather
// than waits for ever.
inline bool endsTheProgram(const std::function<void()>& leave) {
    constexpr int kStillRunning = 1;
    QTimer::singleShot(0, qApp, leave);
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kStillRunning); });
    stop.start(60 * 1000);
    return QCoreApplication::exec() == 0;
}

}  // namespace quorvel::session_testing
