// Times the issue browser in the real main window on a generated database of
// 1,000,000 main issues and 200,000 sub-issues, against a raw read of the
// main table file: opening until the grid is painted and the product list is
// filled, choosing a product, choosing the STATUS column, a main grid click,
// holding Down for 200 rows until the sub grid is narrowed to the last one,
// and Ctrl+End to the last row. Reports resident memory above an empty main
// window. Run with QT_QPA_PLATFORM=offscreen; an optional argument sets the
// number of main issues.

#include "app/tmainfrm.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/issue_browser.h"
#include "tests/support/accessibility_switch.h"
#include "tests/support/recording_desktop_services.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <string>

using namespace quorvel;
using bench::paint;
using bench::secondsOf;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bench::BenchDatabase database("quorvel-gui-bench",
                                        bench::recordsFromArguments(argc, argv));
    const std::string mainPath = database.mainPath();
    const double baseline = bench::rawScanBaseline(mainPath);
    std::printf("%-36s %8.4f s\n", "baseline raw scan of Maindb.dbf", baseline);

    widgets::RecordingDesktopServices services;
    int status = 0;
    {
        app::Tmainfrm window(QString::fromStdString(database.folder()), services);
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        const long emptyKiB = bench::residentKiB();
        browser::IssueBrowser& browser = window.issueBrowser();

        // Opening must stay within 2.5 times the baseline, every other step
        // within 3 times.
        const auto report = [&](const char* what, double seconds, double target = 3.0) {
            const bool within = seconds <= target * baseline;
            std::printf("%-36s %8.4f s  (x%.2f of the baseline)%s\n", what, seconds,
                        seconds / baseline,
                        within ? "" : (target < 3 ? "  OVER 2.5x" : "  OVER 3x"));
            if (!within) {
                status = 1;
            }
        };

        services.queueOpenFileName(QString::fromStdString(mainPath));
        report("Open Database, painted, products", secondsOf([&] {
                   browser.openDatabase();
                   paint(window.maingrid);
                   paint(window.subgrid);
               }),
               2.5);
        std::printf("    (%d products, %d rows, %d sub rows)\n", window.lb_projects->count(),
                    browser.mainModel().rowCount(), browser.subModel().rowCount());
        // The same as the button runs it, with the reminders that follow an
        // opening (none has come in this database).
        services.queueOpenFileName(QString::fromStdString(mainPath));
        report("Open Database button, with reminders", secondsOf([&] {
                   window.btn_open->click();
                   paint(window.maingrid);
                   paint(window.subgrid);
               }),
               2.5);

        // Making an entry current is the user's choice, as a click or an
        // arrow key makes it; the list's own signal runs the choice once.
        report("Choose product", secondsOf([&] {
                   window.lb_projects->setCurrentRow(0);
                   paint(window.maingrid);
               }));
        std::printf("    (%d rows)\n", browser.mainModel().rowCount());

        report("Column choice STATUS", secondsOf([&] {
                   window.fieldlist->setCurrentText(QStringLiteral("STATUS"));
                   browser.columnChoice();
                   paint(window.maingrid);
               }));
        std::printf("    (%d values)\n", window.filtervalue->count());

        report("Main grid cell click", secondsOf([&] {
                   window.maingrid->setCurrentIndex(window.maingrid->model()->index(0, 0));
                   browser.mainCellClick();
                   paint(window.maingrid);
                   paint(window.subgrid);
               }));
        std::printf("    (%d sub rows)\n", browser.subModel().rowCount());

        // A held key, as the keyboard sends it: a press, 199 repeats as fast
        // as they come, the event loop run between them as the window's
        // would, and the release. The sub grid must be narrowed once, to the
        // row reached, within 0.1 s of the release.
        {
            using Clock = std::chrono::steady_clock;
            constexpr int kPresses = 200;
            int narrowings = 0;
            Clock::time_point narrowedAt;
            const QMetaObject::Connection counting =
                QObject::connect(&browser, &browser::IssueBrowser::subIssuesNarrowed, [&] {
                    ++narrowings;
                    narrowedAt = Clock::now();
                });
            const Clock::time_point firstPress = Clock::now();
            const auto keyboard = [&](QEvent::Type type, bool repeat) {
                QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
                // sendEvent would make it the program's own key.
                QSpontaneKeyEvent::setSpontaneous(&key);
                QCoreApplication::instance()->notify(window.maingrid, &key);
                QCoreApplication::processEvents();
            };
            for (int i = 0; i < kPresses; ++i) {
                keyboard(QEvent::KeyPress, i > 0);
            }
            const Clock::time_point lastPress = Clock::now();
            keyboard(QEvent::KeyRelease, false);
            while (narrowings == 0 && Clock::now() - lastPress < std::chrono::seconds(5)) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            // Anything later would be a second narrowing.
            const Clock::time_point settled = Clock::now();
            while (Clock::now() - settled < std::chrono::milliseconds(200)) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            QObject::disconnect(counting);
            const double pressing = std::chrono::duration<double>(lastPress - firstPress).count();
            const double after = narrowings > 0
                                     ? std::chrono::duration<double>(narrowedAt - lastPress).count()
                                     : -1.0;
            const std::string reached =
                browser.mainTable().Active() ? browser.mainTable().GetEditText(0) : std::string();
            const bool onReached = browser.subTable().Filter() == "ISSUEID='" + reached + "'";
            const bool within = narrowings == 1 && after >= 0 && after <= 0.1 && onReached;
            std::printf("%-36s %8.4f s  (%.3f ms a press)\n", "Hold Down for 200 rows", pressing,
                        1000.0 * pressing / kPresses);
            std::printf("%-36s %8.4f s  (%d narrowing%s, %s)%s\n",
                        "  sub grid narrowed after the release", after, narrowings,
                        narrowings == 1 ? "" : "s",
                        onReached ? "to the row reached" : "NOT to the row reached",
                        within ? "" : "  OVER 0.1 s or not once");
            if (!within) {
                status = 1;
            }
        }

        browser.disableFilter();
        paint(window.maingrid);
        report("Ctrl+End to the last row", secondsOf([&] {
                   QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                   QCoreApplication::sendEvent(window.maingrid, &end);
                   paint(window.maingrid);
               }));
        std::printf("    (record %lld of %lld)\n",
                    static_cast<long long>(browser.mainModel().table().RecNo()),
                    static_cast<long long>(browser.mainModel().table().RecordCount()));

        // With a screen reader: Qt's accessibility on and the main grid's
        // accessible table in use, an opening costs what it costs without,
        // and the table tells of every row, the last one read at once.
        {
            const test::AccessibilitySwitch accessibility;
            QAccessibleTableInterface* table =
                QAccessible::queryAccessibleInterface(window.maingrid)->tableInterface();
            browser.closeDatabase();
            services.queueOpenFileName(QString::fromStdString(mainPath));
            report("Open Database, screen reader on", secondsOf([&] {
                       browser.openDatabase();
                       paint(window.maingrid);
                       paint(window.subgrid);
                   }),
                   2.5);
            QString last;
            report("Last row read, accessible table", secondsOf([&] {
                       last = table->cellAt(table->rowCount() - 1, 0)->text(QAccessible::Name);
                   }));
            const bool whole = table->rowCount() == browser.mainModel().rowCount();
            std::printf("    (%d rows told, the last %s)%s\n", table->rowCount(), qPrintable(last),
                        whole ? "" : "  NOT THE WHOLE TABLE");
            if (!whole) {
                status = 1;
            }
        }

        const long usedKiB = bench::residentKiB();
        const double aboveMiB = static_cast<double>(usedKiB - emptyKiB) / 1024.0;
        std::printf(
            "resident memory: empty window %.1f MiB, with the database %.1f MiB "
            "(+%.1f MiB)%s\n",
            emptyKiB / 1024.0, usedKiB / 1024.0, aboveMiB, aboveMiB <= 100 ? "" : "  OVER 100 MiB");
        if (aboveMiB > 100) {
            status = 1;
        }
        browser.closeDatabase();
    }
    return status;
}
