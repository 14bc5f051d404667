// Times the issue browser in the real main window on a generated database of
// 1,000,000 main issues and 200,000 sub-issues, against a raw read of the
// main table file: opening until the grid is painted and the product list is
// filled, choosing a product, choosing the STATUS column, a main grid click
// and scrolling to the last row. Reports resident memory above an empty main
// window. Run with QT_QPA_PLATFORM=offscreen; an optional argument sets the
// number of main issues.

#include "app/tmainfrm.h"
#include "bench/issue_table_generator.h"
#include "browser/issue_browser.h"
#include "engine/dbf_table.h"
#include "store/issue_schema.h"
#include "tests/support/recording_desktop_services.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTableView>

#include <fcntl.h>
#include <unistd.h>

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

// The baseline: every record of the file read in 1 MiB blocks, its deletion
// flag and PRODUCT compared.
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

// A sub-issue table of `count` records, each owned by one of the first
// `owners` main issues ("M<n>").
void generateSubTable(const std::string& path, std::uint32_t count, std::uint32_t owners) {
    namespace st = store::sub_table;
    {
        engine::TDbfNtxTable creator("generator");
        creator.SetDBFFileName(path);
        for (const auto& field : st::kFields) {
            creator.DBFFieldDefs().Add(field.name, field.type, field.width);
        }
        creator.CreateTable();
    }
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fseek(out, 0, SEEK_END);
    const long headerLength = std::ftell(out);
    std::fseek(out, headerLength, SEEK_SET);
    const auto put = [](std::string& record, int field, const std::string& text) {
        const auto width = static_cast<size_t>(st::kFields[static_cast<size_t>(field)].width);
        std::memcpy(record.data() + store::fieldOffset(st::kFields, static_cast<size_t>(field)),
                    text.data(), std::min(text.size(), width));
    };
    std::string block;
    for (std::uint32_t n = 1; n <= count; ++n) {
        std::string record(st::kRecordLength, ' ');
        put(record, st::ISSUEID, "M" + std::to_string(1 + (n * 7919u) % owners));
        put(record, st::SUBID, "S" + std::to_string(n));
        put(record, st::SUBJECT, "Sub-issue " + std::to_string(n));
        put(record, st::STATUS, n % 3 ? "Open" : "Closed");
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
    const std::uint32_t subRecords = records / 5;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quorvel-gui-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string mainPath = (folder / "Maindb.dbf").string();
    bench::generateIssueTable(mainPath, records);
    generateSubTable((folder / "Subdb.dbf").string(), subRecords, records);
    std::printf("%u main issues, %u sub-issues in %s\n", records, subRecords, folder.c_str());

    rawScan(mainPath);  // into the page cache
    double baseline = 1e9;
    for (int i = 0; i < 5; ++i) {
        baseline = std::min(baseline, secondsOf([&] { rawScan(mainPath); }));
    }
    std::printf("%-36s %8.4f s\n", "baseline raw scan of Maindb.dbf", baseline);

    store::RecordingDesktopServices services;
    int status = 0;
    {
        app::Tmainfrm window(QString::fromStdString(folder.string() + "/"), services);
        window.resize(1280, 800);
        window.show();
        QCoreApplication::processEvents();
        const long emptyKiB = residentKiB();
        browser::IssueBrowser& browser = window.issueBrowser();

        const auto report = [&](const char* what, double seconds) {
            const bool within = seconds <= 3 * baseline;
            std::printf("%-36s %8.4f s  (x%.2f of the baseline)%s\n", what, seconds,
                        seconds / baseline, within ? "" : "  OVER 3x");
            if (!within) {
                status = 1;
            }
        };

        services.queueOpenFileName(QString::fromStdString(mainPath));
        report("Open Database, painted, products", secondsOf([&] {
                   browser.openDatabase();
                   paint(window.maingrid);
                   paint(window.subgrid);
               }));
        std::printf("    (%d products, %d rows, %d sub rows)\n", window.lb_projects->count(),
                    window.maingrid->model()->rowCount(), window.subgrid->model()->rowCount());

        report("Choose product", secondsOf([&] {
                   window.lb_projects->setCurrentRow(0);
                   browser.chooseProduct();
                   paint(window.maingrid);
               }));
        std::printf("    (%d rows)\n", window.maingrid->model()->rowCount());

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
        std::printf("    (%d sub rows)\n", window.subgrid->model()->rowCount());

        browser.disableFilter();
        paint(window.maingrid);
        report("Scroll to the last row", secondsOf([&] {
                   const int last = window.maingrid->model()->rowCount() - 1;
                   window.maingrid->setCurrentIndex(window.maingrid->model()->index(last, 0));
                   window.maingrid->scrollToBottom();
                   paint(window.maingrid);
               }));

        const long usedKiB = residentKiB();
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
    std::filesystem::remove_all(folder);
    return status;
}
