// Times the main-issue editor in the real program windows on a generated
// database of 1,000,000 main issues and 200,000 sub-issues, against a raw read
// of the main table file: showing the editor (its walk of the visible records
// for the value lists), OK of an add and OK of an edit, each with the main
// grid's repaint after the refresh. Reports how resident memory grows while
// the editor works. Run with QT_QPA_PLATFORM=offscreen; an optional argument
// sets the number of main issues.

#include "app/application_windows.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/issue_browser.h"
#include "editors/tmainissuefrm.h"
#include "engine/dbf_table.h"
#include "store/issue_identifier.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace quorvel;
using bench::paint;
using bench::secondsOf;
namespace mt = store::main_table;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bench::BenchDatabase database("quorvel-editor-bench",
                                        bench::recordsFromArguments(argc, argv));
    const std::string mainPath = database.mainPath();
    const double baseline = bench::rawScanBaseline(mainPath);
    std::printf("%-40s %8.4f s\n", "baseline raw scan of Maindb.dbf", baseline);

    store::RecordingDesktopServices services;
    int status = 0;
    {
        app::ApplicationWindows windows =
            app::createApplicationWindows(QString::fromStdString(database.folder()), services);
        Tmainfrm& window = *windows.mainfrm;
        Tmainissuefrm& editor = *windows.mainissuefrm;
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        browser::IssueBrowser& browser = window.issueBrowser();
        services.queueOpenFileName(QString::fromStdString(mainPath));
        browser.openDatabase();
        paint(window.maingrid);
        const long openKiB = bench::residentKiB();
        std::printf("    (%d products, %d rows)\n", window.lb_projects->count(),
                    browser.mainModel().rowCount());

        const auto report = [&](const char* what, double seconds) {
            const bool within = seconds <= 3 * baseline;
            std::printf("%-40s %8.4f s  (x%.2f of the baseline)%s\n", what, seconds,
                        seconds / baseline, within ? "" : "  OVER 3x");
            if (!within) {
                status = 1;
            }
        };
        // Each figure is the best of three, as the baseline is the best of five.
        const auto best = [](const std::function<double()>& run) {
            double fastest = 1e9;
            for (int i = 0; i < 3; ++i) {
                fastest = std::min(fastest, run());
            }
            return fastest;
        };

        report("Show the editor (walk of 1M records)", best([&] {
                   const double seconds = secondsOf([&] {
                       editor.prepareAdd();
                       editor.showStep();
                       editor.show();
                       QCoreApplication::processEvents();
                   });
                   editor.hide();
                   return seconds;
               }));
        std::printf("    (%d products, %d assignees in the lists)\n", editor.cb_product->count(),
                    editor.cb_assigned->count());

        report("OK of an add, grid repainted", best([&] {
                   editor.prepareAdd();
                   editor.showStep();
                   editor.show();
                   editor.cb_product->setEditText(QStringLiteral("Editor"));
                   editor.cb_status->setEditText(QStringLiteral("Open"));
                   editor.ed_subject->setText(QStringLiteral("Added by the benchmark"));
                   return secondsOf([&] {
                       editor.okClick();
                       paint(window.maingrid);
                   });
               }));
        std::printf("    (%u records in the file)\n", browser.mainTable().RecordCount());

        report("OK of an edit, grid repainted", best([&] {
                   window.maingrid->setCurrentIndex(window.maingrid->model()->index(5, 0));
                   browser.mainCellClick();
                   editor.prepareEdit();
                   editor.showStep();
                   editor.show();
                   editor.ed_subject->setText(QStringLiteral("Edited by the benchmark"));
                   return secondsOf([&] {
                       editor.okClick();
                       paint(window.maingrid);
                   });
               }));

        // Where the time of an add goes: the pass that keeps identifiers
        // unique, and the grid's re-reading after the refresh.
        engine::TDbfTable& maindb = browser.mainTable();
        const double identifierPass = secondsOf([&] {
            store::uniqueIdentifier("m", maindb.RecordCount() + 1, QTime(14, 5, 9),
                                    {{&maindb, mt::ISSUEID}});
        });
        std::printf("    (of which the identifier pass %.4f s (x%.2f),", identifierPass,
                    identifierPass / baseline);
        const double refresh = secondsOf([&] {
            maindb.Refresh();
            paint(window.maingrid);
        });
        std::printf(" the refresh and repaint %.4f s (x%.2f))\n", refresh, refresh / baseline);

        const long usedKiB = bench::residentKiB();
        const double grownMiB = static_cast<double>(usedKiB - openKiB) / 1024.0;
        std::printf(
            "resident memory: %.1f MiB with the database open, %.1f MiB after the "
            "editor's work (+%.1f MiB)\n",
            openKiB / 1024.0, usedKiB / 1024.0, grownMiB);
        if (services.callsNamed(QStringLiteral("showError")).size() > 0) {
            std::printf(
                "FAILED: %s\n",
                qPrintable(services.callsNamed(QStringLiteral("showError"))[0].arguments.join(
                    QStringLiteral(" "))));
            status = 1;
        }
        browser.closeDatabase();
    }
    return status;
}
