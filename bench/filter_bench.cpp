// Counting the records of a 1,000,000-record issue table through the table
// cursor (First ... Next until Eof, as "quorvel-dbf count" does), once without
// a filter and once with each of the filters below. Each filter's time is
// also reported as a multiple of the unfiltered walk ("x_raw").
//
//   build-*/bin/filter_bench [--benchmark_repetitions=3]
//
// The table is written once into the temporary folder and removed at exit.
// Two more filters run on the demo database's main table (see the end).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/issue_table_generator.h"
#include "engine/table/dbf_table.h"

namespace {

using quorvel::engine::TDbfTable;

constexpr std::uint32_t kRecords = 1000000;

// The main table's layout from the shared generator (every tenth record
// deleted, so the walk also hides deleted records as the program does).
std::string writeIssueTable() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("filter_bench_" + std::to_string(::getpid()) + ".dbf"))
                                 .string();
    quorvel::bench::generateIssueTable(path, kRecords);
    return path;
}

struct SharedTable {
    std::string path = writeIssueTable();
    ~SharedTable() { std::filesystem::remove(path); }
};

const std::string& tablePath() {
    static SharedTable table;
    return table.path;
}

double rawSecondsPerWalk = 0;

std::uint64_t countVisible(TDbfTable& table) {
    std::uint64_t count = 0;
    for (table.First(); !table.Eof(); table.Next())
        ++count;
    return count;
}

void countWith(benchmark::State& state, const std::string& filter) {
    TDbfTable table("maindb");
    table.SetDBFFileName(tablePath());
    table.SetTrimCType(true);
    table.SetSetDeleted(true);
    table.Open();
    if (!filter.empty()) {
        table.SetFilter(filter);
        table.SetFiltered(true);
    }
    std::uint64_t count = 0;
    for (auto _ : state) {
        count = countVisible(table);
        benchmark::DoNotOptimize(count);
    }
    table.Close();
    state.counters["visible"] = static_cast<double>(count);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(kRecords) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// The processor time of one walk, best of three, so that each filter can be
// put in relation to the unfiltered walk even on a busy machine.
double bestWalkSeconds(const std::string& filter) {
    TDbfTable table("maindb");
    table.SetDBFFileName(tablePath());
    table.SetTrimCType(true);
    table.SetSetDeleted(true);
    table.Open();
    if (!filter.empty()) {
        table.SetFilter(filter);
        table.SetFiltered(true);
    }
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        timespec start{};
        timespec end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        benchmark::DoNotOptimize(countVisible(table));
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        const double seconds =
            static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
        if (i == 0 || seconds < best)
            best = seconds;
    }
    table.Close();
    return best;
}

void BM_CountRaw(benchmark::State& state) {
    countWith(state, "");
    rawSecondsPerWalk = bestWalkSeconds("");
}

void BM_CountFiltered(benchmark::State& state, const char* filter) {
    countWith(state, filter);
    if (rawSecondsPerWalk > 0) {
        state.counters["x_raw"] = bestWalkSeconds(filter) / rawSecondsPerWalk;
    }
}

BENCHMARK(BM_CountRaw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CountFiltered, product_and_status, "PRODUCT='Editor' and STATUS='Open'")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CountFiltered, upper_product, "UPPER(PRODUCT)='EDITOR'")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CountFiltered, subject_like, "SUBJECT LIKE '%crash%'")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_CountFiltered, status_in, "STATUS IN ('Open','Reopened')")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Filters a user may type that build very long texts: each must stay a short
// wait on the demo database's main table (12 records), not a frozen window.
// "seconds_per_walk" is one First ... Next walk with the filter switched on
// (compiling it included); the target is below 0.1 for every walk, which
// "within_0.1s" (1 or 0) tells from the slowest one.
std::string spacesJoined(int times) {
    std::string text = "SPACE(65535)";
    for (int i = 1; i < times; ++i) {
        text += "+SPACE(65535)";
    }
    return text + "=''";
}

void BM_DemoTableFiltered(benchmark::State& state, const std::string& filter) {
#ifdef QUORVEL_DEMO_MAIN_TABLE
    TDbfTable table("maindb");
    table.SetDBFFileName(QUORVEL_DEMO_MAIN_TABLE);
    table.SetTrimCType(true);
    table.SetSetDeleted(true);
    table.Open();
    std::uint64_t count = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        table.SetFiltered(false);
        table.SetFilter(filter);
        table.SetFiltered(true);
        count = countVisible(table);
        benchmark::DoNotOptimize(count);
        slowest = std::max(
            slowest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The target holds for every walk, the slowest included (wall time).
    state.counters["slowest_walk_s"] = slowest;
    state.counters["within_0.1s"] = slowest < 0.1 ? 1 : 0;
    state.counters["records"] = static_cast<double>(table.RecordCount());
    state.counters["visible"] = static_cast<double>(count);
    table.Close();
    state.counters["seconds_per_walk"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
#else
    state.SkipWithError("the demo database is built only with the program (QUORVEL_BUILD_GUI)");
    (void)filter;
#endif
}

BENCHMARK_CAPTURE(BM_DemoTableFiltered, long_like,
                  std::string("PADR(PRODUCT,65535,'a') LIKE '%'+PADR('a',32768,'a')+'b'"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DemoTableFiltered, spaces_joined_200_times, spacesJoined(200))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
