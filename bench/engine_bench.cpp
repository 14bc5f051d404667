// Times the table engine on a generated 1,000,000-record main table against
// a raw read of the same file: the walk that a product list or export does,
// appends and edits. Prints each figure and its ratio to the baseline.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/issue_table_generator.h"
#include "engine/table/dbf_table.h"

using namespace quorvel;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// CPU time of the process: steadier than wall time on a busy machine.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// This is the peak of the whole run, not the present use, so it cannot fall. Two readings show
// only by how much the peak grew in between. Linux gives the figure in KiB.
long maxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Matches a space-padded field exactly: "Open" matches "Open" followed by blanks but not "Opened",
// since the rest of the width must be blank. The text must not be longer than the field, because
// its full length is compared before the width is considered.
bool fieldIs(const unsigned char* p, int width, const char* text) {
    const size_t n = std::strlen(text);
    if (std::memcmp(p, text, n) != 0)
        return false;
    for (int i = static_cast<int>(n); i < width; ++i) {
        if (p[i] != ' ')
            return false;
    }
    return true;
}

// The raw baseline: 1 MiB reads, the same two fields tested at fixed offsets.
std::size_t rawScan(const std::string& path, unsigned headerLength) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<unsigned char> buffer(1u << 20);
    std::size_t matches = 0;
    // Bytes of a record cut off at the end of one read, moved to the front of the buffer and
    // completed by the next. With records of 300 bytes, say, a full 1,048,576-byte buffer holds
    // 3495 whole records and carries 76 bytes over. A tail shorter than a record is not tested.
    std::size_t carry = 0;
    off_t position = headerLength;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data() + carry, buffer.size() - carry, position);
        if (got <= 0)
            break;
        position += got;
        const std::size_t have = carry + static_cast<std::size_t>(got);
        const std::size_t whole = have / bench::kMainRecordLength;
        for (std::size_t i = 0; i < whole; ++i) {
            const unsigned char* r = buffer.data() + i * bench::kMainRecordLength;
            if (r[0] == '*')
                continue;
            if (fieldIs(r + bench::kProductOffset, bench::kProductWidth, "Editor") &&
                fieldIs(r + bench::kStatusOffset, bench::kStatusWidth, "Open")) {
                ++matches;
            }
        }
        carry = have - whole * bench::kMainRecordLength;
        std::memmove(buffer.data(), buffer.data() + whole * bench::kMainRecordLength, carry);
    }
    ::close(fd);
    return matches;
}

// Hiding deleted records makes the walks see the same records as the raw scan, which skips those
// flagged '*'. Trimming lets GetEditText be compared with plain "Editor" and "Open".
void configure(engine::TDbfNtxTable& table, const std::string& path) {
    table.SetDBFFileName(path);
    table.SetAccessMode(18);
    table.SetSetDeleted(true);
    table.SetTrimCType(true);
    table.SetBufferSize(4096);
    table.SetShortDateFormat("dd/MM/yyyy");
}

// The start values are far above a real run, so the first run replaces both.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};

// Keeps the smallest wall time and the smallest CPU time separately, so the two may come from
// different runs. The body runs several times and must reset its own counters.
template <typename F>
Timing bestOf(int runs, F&& body) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const auto wallStart = Clock::now();
        const double cpuStart = cpuSeconds();
        body();
        best.cpu = std::min(best.cpu, cpuSeconds() - cpuStart);
        best.wall = std::min(best.wall, seconds(wallStart));
    }
    return best;
}

// The best of `runs` rounds of body and of the baseline taken in turn, so
// that both see the same moments of a shared machine's load.
template <typename F, typename B>
std::pair<Timing, Timing> bestOfPaired(int runs, F&& body, B&& baseline) {
    Timing bestBody;
    Timing bestBaseline;
    for (int i = 0; i < runs; ++i) {
        const Timing b = bestOf(1, baseline);
        const Timing t = bestOf(1, body);
        bestBaseline.wall = std::min(bestBaseline.wall, b.wall);
        bestBaseline.cpu = std::min(bestBaseline.cpu, b.cpu);
        bestBody.wall = std::min(bestBody.wall, t.wall);
        bestBody.cpu = std::min(bestBody.cpu, t.cpu);
    }
    return {bestBody, bestBaseline};
}

void report(const char* what, const Timing& t, const Timing& baseline) {
    std::printf("%-34s wall %8.4f s (x%.2f)   cpu %8.4f s (x%.2f)\n", what, t.wall,
                t.wall / baseline.wall, t.cpu, t.cpu / baseline.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t records =
        argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quorvel-engine-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Maindb.dbf").string();

    auto start = Clock::now();
    bench::generateIssueTable(path, records);
    std::printf("generated %u records (%.0f MiB) in %.2f s\n", records,
                std::filesystem::file_size(path) / 1048576.0, seconds(start));

    const unsigned headerLength = 32 + 32 * 25 + 2;
    rawScan(path, headerLength);  // bring the file into the page cache
    std::size_t rawMatches = 0;
    const Timing baseline = bestOf(5, [&] { rawMatches = rawScan(path, headerLength); });
    report("baseline raw 1 MiB scan", baseline, baseline);
    std::printf("    (%zu live Editor/Open records)\n", rawMatches);

    engine::TDbfNtxTable table("maindb");
    configure(table, path);
    table.Open();
    const int product = table.FieldByName("PRODUCT");
    const int status = table.FieldByName("STATUS");
    const long rssBefore = maxResidentKiB();

    std::size_t matches = 0;
    const Timing walkText = bestOf(5, [&] {
        matches = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            if (table.GetEditText(product) == "Editor" && table.GetEditText(status) == "Open") {
                ++matches;
            }
        }
    });
    report("walk First..Next, GetEditText", walkText, baseline);
    std::size_t byBytes = 0;
    const Timing walkBytes = bestOf(5, [&] {
        byBytes = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            const std::string_view p = table.FieldBytes(product);
            const std::string_view s = table.FieldBytes(status);
            if (fieldIs(reinterpret_cast<const unsigned char*>(p.data()), bench::kProductWidth,
                        "Editor") &&
                fieldIs(reinterpret_cast<const unsigned char*>(s.data()), bench::kStatusWidth,
                        "Open")) {
                ++byBytes;
            }
        }
    });
    report("walk First..Next, FieldBytes", walkBytes, baseline);
    if (matches != rawMatches || byBytes != rawMatches) {
        std::printf("MISMATCH: walk found %zu and %zu, raw scan %zu\n", matches, byBytes,
                    rawMatches);
        return 1;
    }
    std::size_t visible = 0;
    const Timing scan = bestOf(5, [&] { visible = table.VisibleRecordNumbers().size(); });
    report("VisibleRecordNumbers", scan, baseline);
    std::printf("    (%zu visible records)\n", visible);
    std::printf("max resident memory: %ld KiB before the walks, %ld KiB after\n", rssBefore,
                maxResidentKiB());

    // Filtered counts as "quorvel-dbf count --filter" takes them: filtering
    // switched on, then one pass applying the visibility test. Each is put
    // beside raw scans taken in turn with it (the target is 1.2 times the
    // raw scan for the program's own filter, the first).
    const char* const filters[] = {
        "PRODUCT='Editor' and STATUS='Open'",
        "UPPER(PRODUCT)='EDITOR'",
        "SUBJECT LIKE '%crash%'",
        "STATUS IN ('Open','Reopened')",
    };
    for (const char* filter : filters) {
        table.SetFiltered(false);
        table.SetFilter(filter);
        table.SetFiltered(true);
        std::size_t counted = 0;
        const auto [count, raw] = bestOfPaired(
            9,
            [&] {
                counted = 0;
                table.ScanVisible([&](std::uint32_t) { ++counted; });
            },
            [&] { rawScan(path, headerLength); });
        const std::string label = std::string("count ") + filter;
        report(label.c_str(), count, raw);
        std::printf("    (%zu records)\n", counted);
        if (filter == filters[0] && counted != rawMatches) {
            std::printf("MISMATCH: filtered count %zu, raw scan %zu\n", counted, rawMatches);
            return 1;
        }
    }
    table.SetFiltered(false);

    const int operations = 1000;
    start = Clock::now();
    for (int i = 0; i < operations; ++i) {
        table.Append();
        table.SetEditText(0, std::string("B").append(std::to_string(i)));
        table.SetEditText(product, "Editor");
        table.SetEditText(status, "Open");
        table.Post();
    }
    const double appends = seconds(start) / operations;
    std::printf("%-34s %9.6f s each (x%.4f of the baseline scan)\n", "Append + Post", appends,
                appends / baseline.wall);

    start = Clock::now();
    std::uint32_t recno = 1;
    for (int i = 0; i < operations; ++i) {
        recno = 1 + (recno * 7919u + 13u) % records;
        if (recno % 10 == 0)
            ++recno;
        table.SetRecNo(recno);
        table.Edit();
        table.SetEditText(status, i % 2 ? "Closed" : "Open");
        table.Post();
    }
    const double edits = seconds(start) / operations;
    std::printf("%-34s %9.6f s each (x%.4f of the baseline scan)\n", "RecNo + Edit + Post", edits,
                edits / baseline.wall);

    table.Close();
    std::filesystem::remove_all(folder);
    return 0;
}
