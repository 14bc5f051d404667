// Times the main-issue editor in the real program windows on a generated
// database of 1,000,000 main issues and 200,000 sub-issues, against a raw read
// of the main table file: showing the editor (its walk of the visible records
// for the value lists), OK of an add and OK of an edit, each with the main
// grid's repaint after the refresh. Reports how resident memory grows while
// the editor works. Then times OK of the settings dialog on a status table of
// 5,000 statuses, which rewrites [Colors] and "status.dat" (target: 0.5 s).
// Run with QT_QPA_PLATFORM=offscreen; an optional argument sets the number of
// main issues.

#include "app/application_windows.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/issue_browser.h"
#include "browser/issue_table_settings.h"
#include "editors/tmainissuefrm.h"
#include "engine/table/dbf_table.h"
#include "settings/tsettingfrm.h"
#include "store/issue_identifier.h"
#include "store/issue_schema.h"
#include "store/settings_file.h"
#include "tests/support/recording_desktop_services.h"
#include "translation/tlangcore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace quorvel;
using bench::paint;
using bench::secondsOf;
namespace mt = store::main_table;

namespace {

constexpr int kStatusCount = 5000;
constexpr double kSettingsOkTarget = 0.5;  // seconds

// "status.dbf" of the program folder with `count` statuses, each with a colour.
void writeStatusTable(const std::string& path, int count) {
    {
        engine::TDbfNtxTable creator("creator");
        creator.SetDBFFileName(path);
        for (const store::FieldDefinition& field : store::status_table::kFields) {
            creator.DBFFieldDefs().Add(field.name, field.type, field.width);
        }
        creator.CreateTable();
    }
    engine::TDbfNtxTable table("writer");
    browser::configureIssueTable(table, browser::systemShortDateFormat());
    table.SetDBFFileName(path);
    table.Open();
    for (int i = 0; i < count; ++i) {
        table.Append();
        table.SetEditText(store::status_table::NAME, "Status " + std::to_string(i));
        table.SetEditText(store::status_table::COLOR, i % 2 ? "clLime" : "$00FFE0B0");
        table.Post();
    }
    table.Close();
}

}  // namespace

int main(int argc, char** argv) {
    // The program's one translation core, as the entry creates it: the
    // settings dialog's OK sets the language through it.
    const translation::TLangCore langCore;
    QApplication application(argc, argv);
    const bench::BenchDatabase database("quorvel-editor-bench",
                                        bench::recordsFromArguments(argc, argv));
    const std::string mainPath = database.mainPath();
    const double baseline = bench::rawScanBaseline(mainPath);
    std::printf("%-40s %8.4f s\n", "baseline raw scan of Maindb.dbf", baseline);

    widgets::RecordingDesktopServices services;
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

        // OK of the settings dialog: the flag and every status's colour in one
        // replacement of the settings file, then "status.dat" and the grids'
        // repaint.
        writeStatusTable(database.folder() + "status.dbf", kStatusCount);
        Tsettingfrm& settingsDialog = *windows.settingfrm;
        const double settingsOk = best([&] {
            settingsDialog.show();
            QCoreApplication::processEvents();
            return secondsOf([&] { settingsDialog.okbtn->click(); });
        });
        const QString lastStatus = QStringLiteral("Status %1").arg(kStatusCount - 1);
        const bool written =
            window.settingsFile().readString(QStringLiteral("Colors"), lastStatus, QString()) ==
            QStringLiteral("clLime");
        const bool settingsWithin =
            settingsOk <= kSettingsOkTarget && !settingsDialog.isVisible() && written;
        std::printf("%-40s %8.4f s  (target %.1f s)%s\n", "Settings OK with 5,000 statuses",
                    settingsOk, kSettingsOkTarget, settingsWithin ? "" : "  OVER");
        std::printf("    (the last status's colour %s)\n", written ? "written" : "MISSING");
        if (!settingsWithin) {
            status = 1;
        }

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
