// Times the quick search and the sort of the main grid in the real main
// window on a generated database of 1,000,000 main issues and 200,000
// sub-issues: a search for one word typed into the find bar, until the grid
// is painted (target: twice the raw read of both tables), and the grid's
// sort by SUBJECT, painted (target: five times the raw read of the main
// table), with the memory the sort keeps (target: 8 bytes a row). Run with
// QT_QPA_PLATFORM=offscreen; an optional argument sets the number of main
// issues.

#include "app/tmainfrm.h"
#include "bench/bench_database.h"
#include "bench/grid_paint.h"
#include "browser/find_bar.h"
#include "browser/grid_sort.h"
#include "browser/issue_browser.h"
#include "browser/issue_search.h"
#include "browser/issue_table_model.h"
#include "browser/quick_search.h"
#include "browser/text_folding.h"
#include "browser/undeleted_records.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"

#include <malloc.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;
using bench::paint;
using bench::secondsOf;

namespace {

// The peak resident memory since the last resetPeak(), in KiB (VmHWM).
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bench::BenchDatabase database("quorvel-search-bench",
                                        bench::recordsFromArguments(argc, argv));
    const double mainScan = bench::rawScanBaseline(database.mainPath());
    const double subScan = bench::rawScanBaseline(database.subPath());
    std::printf("%-40s %8.4f s\n", "baseline raw scan of Maindb.dbf", mainScan);
    std::printf("%-40s %8.4f s\n", "baseline raw scan of Subdb.dbf", subScan);

    widgets::RecordingDesktopServices services;
    int status = 0;
    const auto report = [&](const char* what, double seconds, double baseline, double target) {
        const bool within = seconds <= target * baseline;
        std::printf("%-40s %8.4f s  (x%.2f of the baseline)%s\n", what, seconds, seconds / baseline,
                    within ? "" : "  OVER THE TARGET");
        if (!within) {
            status = 1;
        }
    };
    {
        app::Tmainfrm window(QString::fromStdString(database.folder()), services);
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        browser::IssueBrowser& browser = window.issueBrowser();
        services.queueOpenFileName(QString::fromStdString(database.mainPath()));
        browser.openDatabase();
        paint(window.maingrid);

        browser::IssueSearch& search = *browser.search();
        search.open();
        QCoreApplication::processEvents();
        QLineEdit* box = window.findbar->searchBox();
        for (const char* word : {"crash", "details", "nowhere"}) {
            box->setText(QString::fromLatin1(word));
            // The best of three, as the baselines are the best of five.
            double seconds = 1e9;
            for (int i = 0; i < 3; ++i) {
                search.search(QString());
                paint(window.maingrid);
                seconds = std::min(seconds, secondsOf([&] {
                                       search.search(box->text());
                                       paint(window.maingrid);
                                   }));
            }
            const std::string what = std::string("search for \"") + word + "\", painted";
            report(what.c_str(), seconds, mainScan + subScan, 2.0);
            std::printf("    (%d of %d issues)\n", browser.mainModel().rowCount(),
                        browser.mainModel().visibleRecordCount());
        }
        {
            // Where the time goes: the passes alone, and the matching.
            engine::TDbfTable& maindb = browser.mainTable();
            const double mainPass = secondsOf([&] {
                browser::scanUndeletedRecords(maindb, [](std::uint32_t, const unsigned char*) {});
            });
            const double subPass = secondsOf([&] {
                browser::scanUndeletedRecords(browser.subTable(),
                                              [](std::uint32_t, const unsigned char*) {});
            });
            const browser::TextFolding folding = browser::textFoldingFor(browser.codec());
            const double matching = secondsOf([&] {
                browser::SearchMatches matches(
                    maindb, &browser.subTable(),
                    browser::SearchWords(browser::foldedWords(QStringLiteral("crash"), folding),
                                         folding));
            });
            // The matching alone, over records already in memory.
            std::vector<std::vector<unsigned char>> records;
            browser::scanUndeletedRecords(maindb, [&](std::uint32_t, const unsigned char* r) {
                if (records.size() < 256) {
                    records.emplace_back(r, r + 900);
                }
            });
            const browser::SearchedFields fields = browser::characterFields(maindb);
            const browser::SearchWords words(
                browser::foldedWords(QStringLiteral("nowhere"), folding), folding);
            std::uint64_t found = 0;
            const double inMemory = secondsOf([&] {
                for (int i = 0; i < 1000000; ++i) {
                    found += words.occurringIn(records[i % records.size()].data(), fields, 1);
                }
            });
            std::printf(
                "    (passes: main %.4f s, sub %.4f s; search without the grid %.4f s; "
                "matching in memory %.4f s, %llu)\n",
                mainPass, subPass, matching, inMemory, static_cast<unsigned long long>(found));
        }
        search.close();
        paint(window.maingrid);

        // The sort of every visible main issue by a column, as a click on its
        // title sorts, until the grid is painted; the memory the sorted order
        // keeps and the most it took on the way, against 8 bytes a row. By
        // SUBJECT, whose values are few, and by ISSUEID, whose values are
        // all distinct and share their first letters in groups of a thousand.
        browser::IssueTableModel& model = browser.mainModel();
        browser::GridSort& sort = browser.mainSort();
        const int rows = model.rowCount();
        const auto timeSort = [&](int field, browser::SortDirection direction, const char* what,
                                  bool peakCounts) {
            sort.sortBy(field, std::nullopt);
            paint(window.maingrid);
            // What the allocator keeps of freed memory is not the order's.
            malloc_trim(0);
            const long before = bench::residentKiB();
            resetPeak();
            const double seconds = secondsOf([&] {
                sort.sortBy(field, direction);
                paint(window.maingrid);
            });
            const long peak = peakKiB();
            malloc_trim(0);
            const long after = bench::residentKiB();
            report(what, seconds, mainScan, 5.0);
            const double held = static_cast<double>(model.sortedOrderBytes()) / rows;
            const double grown = static_cast<double>(after - before) * 1024.0 / rows;
            const double peaked = static_cast<double>(peak - before) * 1024.0 / rows;
            const bool within = held <= 8.0 && grown <= 8.0 && (!peakCounts || peaked <= 8.0);
            std::printf(
                "    (%d rows; the order holds %.2f bytes a row, resident memory grew "
                "%.2f bytes a row, %.2f at the peak)%s\n",
                rows, held, grown, peaked, within ? "" : "  OVER 8 BYTES");
            if (!within) {
                status = 1;
            }
        };
        timeSort(store::main_table::SUBJECT, browser::SortDirection::Ascending,
                 "sort by SUBJECT ascending, painted", false);
        timeSort(store::main_table::SUBJECT, browser::SortDirection::Descending,
                 "sort by SUBJECT descending, painted", false);
        timeSort(store::main_table::ISSUEID, browser::SortDirection::Ascending,
                 "sort by ISSUEID ascending, painted", true);
        timeSort(store::main_table::ISSUEID, browser::SortDirection::Descending,
                 "sort by ISSUEID descending, painted", true);
        timeSort(store::main_table::DETAILS, browser::SortDirection::Ascending,
                 "sort by DETAILS ascending, painted", true);
        // Sorted, a search and a product narrow the sorted rows.
        box->clear();
        search.open();
        report("search for \"crash\", sorted, painted", secondsOf([&] {
                   search.search(QStringLiteral("crash"));
                   paint(window.maingrid);
               }),
               mainScan + subScan, 2.5);
        search.close();
        sort.sortBy(store::main_table::SUBJECT, std::nullopt);
        browser.closeDatabase();
    }
    return status;
}
