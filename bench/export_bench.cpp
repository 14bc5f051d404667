// Times quorvel-dbf export of 100,000 generated main issues to every format
// against a cp of the same table file and, where GDAL is installed,
// ogr2ogr -f CSV of the same table, all in one run. Each program runs as its
// own process; its wall time and peak resident memory are taken from wait4.
// The exports run once more on a table of 10,000 issues: peak memory must not
// grow with the number of records.
//
// Targets: every format within 5x the cp, CSV at least 3x faster than
// ogr2ogr, peak memory independent of the record count.
//
// Every run writes a file that did not exist, as the cp does: replacing a
// file makes the file system write the new one out at once (ext4's
// auto_da_alloc) and free the old one, which is not the program's work. A
// format's documents are removed once it is measured, so their pages do not
// weigh on the formats after it; how a format fares then does not depend on
// its place in the list.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/issue_table_generator.h"
#include "export/document_format.h"
#include "tests/support/program_on_path.h"

extern char** environ;

using namespace quorvel;
using Clock = std::chrono::steady_clock;
using quorvel::testing::findOnPath;

namespace {

constexpr std::uint32_t kRecords = 100000;
constexpr std::uint32_t kSmallRecords = 10000;
constexpr int kRounds = 3;  // the best of three, on a shared machine
constexpr double kTargetRatio = 5.0;

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

Run runOnce(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.peakKiB = usage.ru_maxrss;
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The best of kRounds runs; `output` is removed before each of them.
Run best(const std::vector<std::string>& arguments, const std::string& output) {
    Run result;
    for (int i = 0; i < kRounds; ++i) {
        std::filesystem::remove(output);
        Run run = runOnce(arguments);
        if (!run.ok) {
            return run;
        }
        if (!result.ok || run.seconds < result.seconds) {
            result = run;
        }
    }
    return result;
}

std::string toolPath(const char* self) {
    return (std::filesystem::absolute(self).parent_path() / "quorvel-dbf").string();
}

}  // namespace

int main(int, char** argv) {
    const std::string tool = toolPath(argv[0]);
    if (::access(tool.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "quorvel-dbf not found beside the benchmark (%s)\n", tool.c_str());
        return 1;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("export_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string table = (folder / "Maindb.dbf").string();
    const std::string small = (folder / "small" / "Maindb.dbf").string();
    std::filesystem::create_directories(folder / "small");
    bench::generateIssueTable(table, kRecords);
    bench::generateIssueTable(small, kSmallRecords);
    std::printf("Table: %u main issues (every tenth deleted), %.1f MB\n", kRecords,
                static_cast<double>(std::filesystem::file_size(table)) / 1e6);

    const std::string copied = (folder / "copy.dbf").string();
    const Run copy = best({findOnPath("cp"), table, copied}, copied);
    std::filesystem::remove(copied);
    std::printf("%-28s %8.3f s  %7ld KiB peak\n", "cp", copy.seconds, copy.peakKiB);
    Run ogr;
    const std::string ogr2ogr = findOnPath("ogr2ogr");
    if (ogr2ogr.empty()) {
        std::printf("%-28s skipped: GDAL is not installed\n", "ogr2ogr -f CSV");
    } else {
        const std::string out = (folder / "ogr.csv").string();
        ogr = best({"/bin/sh", "-c", "exec '" + ogr2ogr + "' -f CSV '" + out + "' '" + table + "'"},
                   out);
        std::filesystem::remove(out);
        std::printf("%-28s %8.3f s  %7ld KiB peak%s\n", "ogr2ogr -f CSV", ogr.seconds, ogr.peakKiB,
                    ogr.ok ? "" : "  (failed)");
    }

    bool met = copy.ok;
    std::printf("\n%-28s %10s %9s %14s %14s\n", "export --format", "seconds", "x cp",
                "peak 100k KiB", "peak 10k KiB");
    for (const exports::DocumentFormatInfo& info : exports::kDocumentFormats) {
        const std::string out = (folder / (std::string("out.") + info.toolName)).string();
        const Run large =
            best({tool, "export", table, "--format", info.toolName, "--output", out}, out);
        const Run little =
            best({tool, "export", small, "--format", info.toolName, "--output", out}, out);
        std::filesystem::remove(out);
        const double ratio = large.seconds / copy.seconds;
        std::printf("%-28s %10.3f %9.1f %14ld %14ld%s\n", info.toolName, large.seconds, ratio,
                    large.peakKiB, little.peakKiB, large.ok && little.ok ? "" : "  (failed)");
        met = met && large.ok && little.ok && ratio <= kTargetRatio &&
              large.peakKiB <= little.peakKiB + little.peakKiB / 10;
        if (info.format == exports::DocumentFormat::csv && ogr.ok) {
            const double faster = ogr.seconds / large.seconds;
            std::printf("%-28s %10.1f x faster than ogr2ogr (target 3x)\n", "", faster);
            met = met && faster >= 3.0;
        }
    }
    std::filesystem::remove_all(folder);
    std::printf("\nTargets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
