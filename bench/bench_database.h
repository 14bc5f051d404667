#pragma once

// What the benchmarks of the program's windows share: a generated issue
// database in a folder of its own (main and sub-issue table, on the disk
// before anything is timed), the raw scan of the main table that their figures
// are measured against, a timer and the process's resident memory.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/issue_table_generator.h"
#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"

namespace quorvel::bench {

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Resident memory now, in KiB.
inline long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The baseline of the engine benchmark: every record of the file read in
// 1 MiB blocks, its deletion flag and PRODUCT compared. Gives the records of
// product "Editor" that are not deleted.
inline std::size_t rawScan(const std::string& path) {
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
            if (record[0] != '*' && std::memcmp(record + kProductOffset, "Editor ", 7) == 0) {
                ++hits;
            }
        }
    }
    ::close(fd);
    return hits;
}

// The best of five raw scans of a file that is already in the page cache.
inline double rawScanBaseline(const std::string& path) {
    rawScan(path);  // into the page cache
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        best = std::min(best, secondsOf([&] { rawScan(path); }));
    }
    return best;
}

// A sub-issue table of `count` records, each owned by one of the first
// `owners` main issues ("M<n>").
inline void generateSubTable(const std::string& path, std::uint32_t count, std::uint32_t owners) {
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
        throw std::runtime_error("cannot open " + path);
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

// Writes a file's pages to the disk. A table just generated is a gigabyte
// the kernel has not written yet; the program's first flushed write (the
// settings file) would wait for much of it, which no user's database does.
inline void flushToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A database of `records` main issues (every tenth deleted) and a fifth as
// many sub-issues in a new folder of the temporary folder, removed with the
// object.
class BenchDatabase {
  public:
    BenchDatabase(const std::string& name, std::uint32_t records)
        : folder_(std::filesystem::temp_directory_path() /
                  (name + "-" + std::to_string(::getpid()))),
          records_(records) {
        std::filesystem::create_directories(folder_);
        generateIssueTable(mainPath(), records_);
        generateSubTable(subPath(), subRecords(), std::max<std::uint32_t>(records_, 1));
        flushToDisk(mainPath());
        flushToDisk(subPath());
        std::printf("%u main issues, %u sub-issues in %s\n", records_, subRecords(),
                    folder_.c_str());
    }
    ~BenchDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // The folder with a trailing separator, as the program folder is given.
    std::string folder() const { return folder_.string() + "/"; }
    std::string mainPath() const { return (folder_ / "Maindb.dbf").string(); }
    std::string subPath() const { return (folder_ / "Subdb.dbf").string(); }
    std::uint32_t records() const { return records_; }
    std::uint32_t subRecords() const { return records_ / 5; }

  private:
    std::filesystem::path folder_;
    std::uint32_t records_;
};

// The number of main issues from the first argument, 1,000,000 without one.
inline std::uint32_t recordsFromArguments(int argc, char** argv) {
    return argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 1000000;
}

}  // namespace quorvel::bench
