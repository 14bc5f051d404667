// Times the reminders of the whole database on a generated database of
// 1,000,000 main issues and 200,000 sub-issues, against a raw read of both
// table files: the pass over the two tables alone (target: 1.5 times the
// raw read), Ctrl+R in the main window (the pass and the filled list), Open
// Database with the reminders window that follows it (target: every run
// within 2.5 times the main table's raw read), and Enter on the last
// row, which shows its sub-issue in the main window. About one main issue in a
// thousand and one sub-issue in a hundred have a reminder that has come; some
// of them are completed, others lie in the future. Run with
// QT_QPA_PLATFORM=offscreen; an optional argument sets the number of main
// issues.

#include "app/reminders.h"
#include "app/tmainfrm.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/distinct_field_texts.h"
#include "browser/due_reminders.h"
#include "browser/issue_browser.h"
#include "browser/opening_reminders.h"
#include "browser/tremindersfrm.h"
#include "engine/field_codec.h"
#include "engine/table/access_mode.h"
#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"
#include "store/issue_schema.h"
#include "store/text_codec.h"
#include "tests/support/recording_desktop_services.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

using namespace quorvel;
using bench::paint;
using bench::secondsOf;
namespace mt = store::main_table;
namespace st = store::sub_table;

namespace {

constexpr double kPassTarget = 1.5;     // times the raw read of both tables
constexpr double kOpeningTarget = 2.5;  // times the raw read of the main table
const QDate kToday(2024, 5, 10);

struct Layout {
    unsigned headerLength = 0;
    unsigned recordLength = 0;
};

Layout layoutOf(std::fstream& file) {
    unsigned char header[12] = {};
    file.seekg(0);
    file.read(reinterpret_cast<char*>(header), sizeof header);
    return {static_cast<unsigned>(header[8] | (header[9] << 8)),
            static_cast<unsigned>(header[10] | (header[11] << 8))};
}

void putDate(std::fstream& file, const Layout& layout, std::uint32_t recno, int offset,
             const char* date) {
    file.seekp(static_cast<std::streamoff>(layout.headerLength) +
               static_cast<std::streamoff>(recno - 1) * layout.recordLength + offset);
    file.write(date, 8);
}

// Every `every`th record gets a reminder: mostly one that has come, some
// completed, some in the future. Gives how many are due.
std::uint32_t addReminders(const std::string& path, std::uint32_t records, std::uint32_t every,
                           int reminderOffset, int completedOffset, bool mainTable) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const Layout layout = layoutOf(file);
    std::uint32_t due = 0;
    for (std::uint32_t n = every; n <= records; n += every) {
        const std::uint32_t kind = (n / every) % 10;
        char date[9];
        std::snprintf(date, sizeof date, "2024%02u%02u", 1 + (n / every) % 4, 1 + n % 28);
        if (kind == 9) {
            putDate(file, layout, n, reminderOffset, "20991231");  // not yet
            continue;
        }
        putDate(file, layout, n, reminderOffset, date);
        if (kind == 8) {
            putDate(file, layout, n, completedOffset, "20240501");
            continue;
        }
        // The generator deletes every tenth main issue.
        if (!mainTable || n % 10 != 0) {
            ++due;
        }
    }
    return due;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bench::BenchDatabase database("quorvel-reminders-bench",
                                        bench::recordsFromArguments(argc, argv));
    const std::uint32_t dueMains =
        addReminders(database.mainPath(), database.records(), 997,
                     store::fieldOffset(mt::kFields, mt::REMINDERON),
                     store::fieldOffset(mt::kFields, mt::COMPLETED), true);
    const std::uint32_t dueSubs =
        addReminders(database.subPath(), database.subRecords(), 101,
                     store::fieldOffset(st::kFields, st::REMINDERON),
                     store::fieldOffset(st::kFields, st::COMPLETED), false);
    bench::flushToDisk(database.mainPath());
    bench::flushToDisk(database.subPath());
    std::printf("%u main and %u sub-issues have a reminder that has come\n", dueMains, dueSubs);

    const double mainBaseline = bench::rawScanBaseline(database.mainPath());
    const double subBaseline = bench::rawScanBaseline(database.subPath());
    const double baseline = mainBaseline + subBaseline;
    std::printf("%-44s %8.4f s\n", "baseline raw scan of Maindb.dbf", mainBaseline);
    std::printf("%-44s %8.4f s\n", "baseline raw scan of Subdb.dbf", subBaseline);
    std::printf("%-44s %8.4f s\n", "baseline raw scan of both", baseline);

    int status = 0;
    const auto report = [&](const char* what, double seconds, double target) {
        const bool within = target <= 0 || seconds <= target * baseline;
        std::printf("%-44s %8.4f s  (x%.2f of both)%s\n", what, seconds, seconds / baseline,
                    within ? "" : "  OVER TARGET");
        if (!within) {
            status = 1;
        }
    };

    // What the engine's record pass costs by itself, for comparison.
    {
        double floor = 1e9;
        for (int i = 0; i < 5; ++i) {
            floor = std::min(
                floor, secondsOf([&] {
                    for (const std::string& path : {database.mainPath(), database.subPath()}) {
                        engine::TDbfNtxTable table("scan");
                        engine::configureProgramTable(table, "dd/MM/yyyy");
                        table.SetAccessMode(engine::TAccessMode::kShareDenyNone);
                        table.SetDBFFileName(path);
                        table.Open();
                        table.ScanVisibleRecords([](std::uint32_t, const unsigned char*) {});
                    }
                }));
        }
        report("engine record pass of both, nothing read", floor, 0);
    }

    const engine::DbfDate today{kToday.year(), kToday.month(), kToday.day()};
    // What gathering costs in the main grid's pass at an opening: the pass
    // with the product list's gathering, and with the reminders' as well.
    {
        engine::TDbfNtxTable table("gathering");
        engine::configureProgramTable(table, "dd/MM/yyyy");
        table.SetAccessMode(engine::TAccessMode::kShareDenyNone);
        table.SetDBFFileName(database.mainPath());
        table.Open();
        const store::TextCodec codec;
        const auto passWith = [&](bool reminders) {
            double floor = 1e9;
            for (int i = 0; i < 5; ++i) {
                browser::DistinctFieldTexts products(mt::PRODUCT, codec);
                browser::OpeningReminders opening(today);
                browser::VisibleRecordGatherer& gatherer =
                    reminders ? opening.mainTableGatherer(&products) : products;
                floor = std::min(floor, secondsOf([&] {
                                     gatherer.restart(table);
                                     table.ScanVisibleRecords(
                                         [&](std::uint32_t recno, const unsigned char* record) {
                                             gatherer.add(recno, record);
                                         });
                                     gatherer.complete(table.VisibleSetGeneration());
                                 }));
            }
            return floor;
        };
        const double productsOnly = passWith(false);
        const double withReminders = passWith(true);
        std::printf("%-44s %8.4f s  (x%.2f of Maindb.dbf's raw scan)\n",
                    "main table pass gathering products", productsOnly,
                    productsOnly / mainBaseline);
        std::printf("%-44s %8.4f s  (x%.2f of Maindb.dbf's raw scan)\n",
                    "the same, gathering the reminders too", withReminders,
                    withReminders / mainBaseline);
    }

    std::size_t found = 0;
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        best = std::min(best, secondsOf([&] {
                            found =
                                browser::dueRemindersInFiles(
                                    database.mainPath(), database.subPath(), "dd/MM/yyyy", today)
                                    .size();
                        }));
    }
    report("reminders pass over both tables (best of 5)", best, kPassTarget);
    std::printf("    (%zu reminders)\n", found);
    if (found != dueMains + dueSubs) {
        std::printf("MISMATCH: the pass found %zu, the generator made %u\n", found,
                    dueMains + dueSubs);
        status = 1;
    }

    widgets::RecordingDesktopServices services;
    services.setNow(QDateTime(kToday, QTime(9, 0)));
    {
        app::Tmainfrm window(QString::fromStdString(database.folder()), services);
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        Tremindersfrm& reminders = window.reminders().window();

        services.queueOpenFileName(QString::fromStdString(database.mainPath()));
        const double opening = secondsOf([&] {
            window.btn_open->click();
            paint(window.maingrid);
            paint(reminders.lv_reminders);
        });
        std::printf("%-44s %8.4f s  (x%.2f of Maindb.dbf's raw scan)\n",
                    "Open Database, painted, reminders shown", opening, opening / mainBaseline);
        std::printf("    (%d rows listed, window %s)\n",
                    reminders.lv_reminders->topLevelItemCount(),
                    reminders.isVisible() ? "shown" : "NOT SHOWN");
        if (!reminders.isVisible()) {
            status = 1;
        }

        // Open Database as the button runs it, with the reminders window it
        // shows, again and again: every run within 2.5 times the main table's
        // raw scan.
        double worst = 0;
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            reminders.close();
            services.queueOpenFileName(QString::fromStdString(database.mainPath()));
            const double seconds = secondsOf([&] {
                window.btn_open->click();
                paint(window.maingrid);
                paint(reminders.lv_reminders);
            });
            worst = std::max(worst, seconds);
            best = std::min(best, seconds);
        }
        const bool within = worst <= kOpeningTarget * mainBaseline && reminders.isVisible();
        std::printf("%-44s %8.4f s  (x%.2f of Maindb.dbf's raw scan; best x%.2f)%s\n",
                    "Open Database button, reminders, worst of 5", worst, worst / mainBaseline,
                    best / mainBaseline, within ? "" : "  OVER TARGET");
        if (!within) {
            status = 1;
        }

        reminders.close();
        report("Ctrl+R: pass, list filled and painted", secondsOf([&] {
                   window.reminders().showNow();
                   paint(reminders.lv_reminders);
               }),
               0);

        // The last row: the newest reminder, shown in the main window.
        QTreeWidget* list = reminders.lv_reminders;
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        report("Enter on the last row, grids painted", secondsOf([&] {
                   QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                   QCoreApplication::sendEvent(list, &enter);
                   paint(window.maingrid);
                   paint(window.subgrid);
               }),
               0);
        std::printf("    (main record %lld, sub record %lld)\n",
                    static_cast<long long>(window.issueBrowser().mainTable().RecNo()),
                    static_cast<long long>(window.issueBrowser().subTable().RecNo()));
        window.issueBrowser().closeDatabase();
    }
    return status;
}
