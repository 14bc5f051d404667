// Counting the records of a 1,000,000-record issue table through the table
// cursor (First ... Next until Eof, as "quorvel-dbf count" does), once without
// a filter and once with each of the filters below. Each filter's time is
// also reported as a multiple of the unfiltered walk ("x_raw").
//
//   build-*/bin/filter_bench [--benchmark_repetitions=3]
//
// The table is written once into the temporary folder and removed at exit.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dbf_table.h"

namespace {

using quorvel::engine::TDbfTable;

constexpr std::uint32_t kRecords = 1000000;

struct Field {
    const char* name;
    char type;
    int length;
};

// The main table's text fields that filters look at, and a date.
const std::vector<Field> kFields = {
    {"ISSUEID", 'C', 20},  {"PRODUCT", 'C', 30},  {"SUBJECT", 'C', 80}, {"STATUS", 'C', 15},
    {"PRIORITY", 'C', 10}, {"ASSIGNED", 'C', 20}, {"CREATED", 'D', 8},
};

void put16(std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void putText(std::string& record, size_t at, int length, const std::string& text) {
    record.replace(at, text.size() < static_cast<size_t>(length) ? text.size() : length, text, 0,
                   static_cast<size_t>(length));
}

// Writes the table's bytes directly: header, descriptors, terminator, records.
std::string writeIssueTable() {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("filter_bench_" + std::to_string(::getpid()) + ".dbf"))
                                 .string();
    int recordLength = 1;
    for (const Field& f : kFields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * static_cast<int>(kFields.size()) + 1;
    std::string header(static_cast<size_t>(headerLength), '\0');
    header[0] = 0x03;
    header[1] = 124;
    header[2] = 1;
    header[3] = 1;
    header[4] = static_cast<char>(kRecords & 0xFF);
    header[5] = static_cast<char>((kRecords >> 8) & 0xFF);
    header[6] = static_cast<char>((kRecords >> 16) & 0xFF);
    header[7] = static_cast<char>((kRecords >> 24) & 0xFF);
    put16(header, 8, static_cast<unsigned>(headerLength));
    put16(header, 10, static_cast<unsigned>(recordLength));
    for (size_t i = 0; i < kFields.size(); ++i) {
        const size_t at = 32 + 32 * i;
        header.replace(at, std::string(kFields[i].name).size(), kFields[i].name);
        header[at + 11] = kFields[i].type;
        header[at + 16] = static_cast<char>(kFields[i].length);
    }
    header[static_cast<size_t>(headerLength) - 1] = 0x0D;

    static const char* kProducts[] = {"Editor",  "Viewer",     "Server", "Installer",
                                      "Reports", "Editor Pro", "Sync",   "Mobile"};
    static const char* kStatuses[] = {"Open", "Closed", "Reopened", "New", "Fixed", "Open"};
    static const char* kSubjects[] = {
        "Crash when saving a large file", "Toolbar icons blurry on high DPI",
        "Export to RTF loses tables",     "Search ignores accented letters",
        "Application crashes on start",   "Typo in the About box",
        "Slow scrolling in long lists",   "Print preview shows blank page"};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    std::uint64_t seed = 88172645463325252ULL;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    std::string record(static_cast<size_t>(recordLength), ' ');
    for (std::uint32_t n = 1; n <= kRecords; ++n) {
        std::fill(record.begin(), record.end(), ' ');
        size_t at = 1;
        char id[16];
        std::snprintf(id, sizeof id, "M%u", static_cast<unsigned>(n));
        putText(record, at, 20, id);
        at += 20;
        putText(record, at, 30, kProducts[next() % 8]);
        at += 30;
        putText(record, at, 80, kSubjects[next() % 8]);
        at += 80;
        putText(record, at, 15, kStatuses[next() % 6]);
        at += 15;
        putText(record, at, 10, "Normal");
        at += 10;
        if (next() % 3 != 0)
            putText(record, at, 20, "admin");
        at += 20;
        char date[9];
        std::snprintf(date, sizeof date, "20%02d%02d%02d", static_cast<int>(next() % 20),
                      static_cast<int>(1 + next() % 12), static_cast<int>(1 + next() % 28));
        putText(record, at, 8, date);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    out.put(0x1A);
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

}  // namespace

BENCHMARK_MAIN();
