// Times the issue browser in the real main window on a generated database of
// 1,000,000 main issues and 200,000 sub-issues, against a raw read of the
// main table file: opening until the grid is painted and the product list is
// filled, choosing a product, choosing the STATUS column, a main grid click
// and Ctrl+End to the last row. Reports resident memory above an empty main
// window. Run with QT_QPA_PLATFORM=offscreen; an optional argument sets the
// number of main issues.

#include "app/tmainfrm.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/issue_browser.h"
#include "tests/support/accessibility_switch.h"
#include "tests/support/recording_desktop_services.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QTableView>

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

    store::RecordingDesktopServices services;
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
