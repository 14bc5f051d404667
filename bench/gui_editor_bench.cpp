// Times the main-issue editor in the real program windows on a generated
// database of 1,000,000 main issues and 200,000 sub-issues, against a raw read
// of the main table file: showing the editor (its walk of the visible records
// for the value lists), OK of an add and OK of an edit, each with the main
// grid's repaint after the refresh. Reports how resident memory grows while
// the editor works. Run with QT_QPA_PLATFORM=offscreen; an optional argument
// sets the number of main issues.

#include "app/application_windows.h"
#include "bench/issue_table_generator.h"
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

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace quorvel;
using Clock = std::chrono::steady_clock;
namespace mt = store::main_table;

namespace {

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident memory now, in KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The baseline of the engine benchmark: every record read in 1 MiB blocks, its
// deletion flag and PRODUCT compared.
std::size_t rawScan(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    unsigned char header[12] = {};
    if (::read(fd, header, sizeof header) != static_cast<ssize_t>(sizeof header)) {
        ::close(fd);
        return 0;
    }
    const unsigned headerLength = header[8] | (header[9] << 8);
    const unsigned recordLength = header[10] | (header[11] << 8);
    ::lseek(fd, headerLength, SEEK_SET);
    std::vector<unsigned char> block((1u << 20) / recordLength * recordLength);
    std::size_t hits = 0;
    ssize_t got = 0;
    while ((got = ::read(fd, block.data(), block.size())) > 0) {
        for (ssize_t at = 0; at + recordLength <= got; at += recordLength) {
            const unsigned char* record = block.data() + at;
            if (record[0] != '*' &&
                std::memcmp(record + bench::kProductOffset, "Editor ", 7) == 0) {
                ++hits;
            }
        }
    }
    ::close(fd);
    return hits;
}

// A sub-issue table of `count` records owned by the first main issues.
void generateSubTable(const std::string& path, std::uint32_t count) {
    namespace st = store::sub_table;
    {
        engine::TDbfNtxTable creator("generator");
        creator.SetDBFFileName(path);
        for (const auto& field : st::kFields) {
            creator.DBFFieldDefs().Add(field.name, field.type, field.width);
        }
        creator.CreateTable();
    }
    engine::TDbfNtxTable table("subdb");
    table.SetDBFFileName(path);
    table.SetAccessMode(store::table_settings::kAccessMode);
    table.Open();
    // A few records written through the engine; the rest copies of them, so
    // the file has the size of a real one.
    std::string record;
    for (std::uint32_t n = 1; n <= 100 && n <= count; ++n) {
        table.Append();
        table.SetEditText(st::ISSUEID, "M" + std::to_string(n));
        table.SetEditText(st::SUBID, "S" + std::to_string(n));
        table.SetEditText(st::SUBJECT, "Sub-issue " + std::to_string(n));
        table.SetEditText(st::STATUS, "Open");
        table.Post();
    }
    if (!table.ReadRecordBytes(1, record)) {
        std::exit(1);
    }
    table.Close();
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    std::fseek(out, 0, SEEK_END);
    const long end = std::ftell(out) - 1;  // over the end-of-file marker
    std::fseek(out, end, SEEK_SET);
    std::string block;
    for (std::uint32_t n = 101; n <= count; ++n) {
        block += record;
        if (block.size() >= (1u << 20) || n == count) {
            std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fputc(0x1A, out);
    const unsigned char countBytes[4] = {
        static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>((count >> 8) & 0xFF),
        static_cast<unsigned char>((count >> 16) & 0xFF), static_cast<unsigned char>(count >> 24)};
    std::fseek(out, 4, SEEK_SET);
    std::fwrite(countBytes, 1, 4, out);
    std::fclose(out);
}

void paint(QTableView* grid) {
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::uint32_t records =
        argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quorvel-editor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string mainPath = (folder / "Maindb.dbf").string();
    bench::generateIssueTable(mainPath, records);
    generateSubTable((folder / "Subdb.dbf").string(), records / 5);
    std::printf("%u main issues, %u sub-issues in %s\n", records, records / 5, folder.c_str());

    rawScan(mainPath);  // into the page cache
    double baseline = 1e9;
    for (int i = 0; i < 5; ++i) {
        baseline = std::min(baseline, secondsOf([&] { rawScan(mainPath); }));
    }
    std::printf("%-40s %8.4f s\n", "baseline raw scan of Maindb.dbf", baseline);

    store::RecordingDesktopServices services;
    int status = 0;
    {
        app::ApplicationWindows windows =
            app::createApplicationWindows(QString::fromStdString(folder.string() + "/"), services);
        Tmainfrm& window = *windows.mainfrm;
        Tmainissuefrm& editor = *windows.mainissuefrm;
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        browser::IssueBrowser& browser = window.issueBrowser();
        services.queueOpenFileName(QString::fromStdString(mainPath));
        browser.openDatabase();
        paint(window.maingrid);
        const long openKiB = residentKiB();
        std::printf("    (%d products, %d rows)\n", window.lb_projects->count(),
                    window.maingrid->model()->rowCount());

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

        const long usedKiB = residentKiB();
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
    std::filesystem::remove_all(folder);
    return status;
}
