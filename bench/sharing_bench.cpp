// Times a table shared with other users (docs/sharing.md) on a generated
// 1,000,000-record main table on a local disk, against the exclusive table:
// an append with its locks against the exclusive append, the change notice's
// look while nothing changes (as a share of one core at one look a second
// per table, two tables), and the re-read after another opener's append
// (notice, cursor reload and the grid's pass over the visible records, plus
// the product list's look at the new record) against a raw scan of the file.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/issue_table_generator.h"
#include "engine/table/dbf_table.h"

using namespace quorvel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr unsigned kExclusive = 0x12;
constexpr unsigned kShared = 0x42;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <typename F>
double bestOf(int runs, F&& body) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        best = std::min(best, seconds(start));
    }
    return best;
}

// The raw baseline: 1 MiB reads of the whole file, each record's deletion
// flag looked at.
std::size_t rawScan(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<unsigned char> buffer(1u << 20);
    std::size_t live = 0;
    off_t position = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), position);
        if (got <= 0) {
            break;
        }
        for (ssize_t i = 0; i < got; i += bench::kMainRecordLength) {
            live += buffer[static_cast<std::size_t>(i)] != '*';
        }
        position += got;
    }
    ::close(fd);
    return live;
}

void open(engine::TDbfNtxTable& table, const std::string& path, unsigned access) {
    table.SetDBFFileName(path);
    table.SetAccessMode(access);
    table.SetSetDeleted(true);
    table.SetTrimCType(true);
    table.Open();
}

// Seconds per Append + Post, best of three runs of `count`.
double appendSeconds(const std::string& path, unsigned access, int count) {
    engine::TDbfNtxTable table("maindb");
    open(table, path, access);
    const int product = table.FieldByName("PRODUCT");
    return bestOf(3,
                  [&] {
                      for (int i = 0; i < count; ++i) {
                          table.Append();
                          table.SetEditText(0, "B" + std::to_string(i));
                          table.SetEditText(product, "Editor");
                          table.Post();
                      }
                  }) /
           count;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t records =
        argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quorvel-sharing-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Maindb.dbf").string();
    bench::generateIssueTable(path, records);
    rawScan(path);  // into the page cache
    const double raw = bestOf(5, [&] { rawScan(path); });
    std::printf("%-44s %9.4f s\n", "raw 1 MiB scan", raw);

    constexpr int kAppends = 2000;
    const double exclusive = appendSeconds(path, kExclusive, kAppends);
    const double shared = appendSeconds(path, kShared, kAppends);
    std::printf("%-44s %9.6f s each\n", "exclusive Append + Post", exclusive);
    std::printf("%-44s %9.6f s each (x%.2f of exclusive; at most 3)\n",
                "shared Append + Post, with its locks", shared, shared / exclusive);

    engine::TDbfNtxTable watched("maindb");
    open(watched, path, kShared);
    constexpr int kLooks = 100000;
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < kLooks; ++i) {
        if (watched.NoticeOutsideChanges()) {
            std::printf("a look saw a change nobody made\n");
            return 1;
        }
    }
    const double look = (cpuSeconds() - cpuStart) / kLooks;
    std::printf("%-44s %9.7f s cpu each: %.4f%% of one core (at most 1%%)\n",
                "notice, nothing changed", look, 100.0 * 2 * look);

    engine::TDbfNtxTable other("other");
    open(other, path, kShared);
    std::vector<std::uint32_t> rows;
    const double reRead = bestOf(5, [&] {
        other.Append();
        other.SetEditText(0, "outside");
        other.Post();
        if (!watched.NoticeOutsideChanges()) {
            std::printf("the notice missed an append\n");
            std::exit(1);
        }
        rows.clear();
        rows.reserve(watched.RecordCount());
        watched.ScanVisible([&](std::uint32_t recno) { rows.push_back(recno); });
        std::string last;
        watched.ReadRecordBytes(watched.RecordCount(), last);
    });
    std::printf("%-44s %9.4f s (x%.2f of the raw scan; at most 2.5)\n",
                "re-read after an outside append", reRead, reRead / raw);
    std::printf("    (%zu visible records)\n", rows.size());
    watched.Close();
    other.Close();
    std::filesystem::remove_all(folder);
    return 0;
}
