#pragma once

// Builds main issue tables of any size for benchmarks: the 25-field,
// 900-byte record layout of Maindb.dbf, every tenth record deleted, products
// and statuses drawn from small sets, some subjects mentioning a crash.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/table/dbf_table.h"
#include "store/issue_schema.h"

namespace quorvel::bench {

using store::main_table::kFields;

inline const std::vector<std::string>& issueProducts() {
    static const std::vector<std::string> p = {"Editor",    "Viewer",  "Compiler", "Debugger",
                                               "Installer", "Reports", "Sync"};
    return p;
}

inline const std::vector<std::string>& issueStatuses() {
    static const std::vector<std::string> s = {"Open", "Closed", "In progress", "Resolved",
                                               "Rejected"};
    return s;
}

// Offsets of PRODUCT and STATUS in a record of this layout.
inline constexpr int kProductOffset = 16;
inline constexpr int kProductWidth = 40;
inline constexpr int kStatusOffset = store::fieldOffset(kFields, store::main_table::STATUS);
inline constexpr int kStatusWidth = kFields[store::main_table::STATUS].width;
inline constexpr int kMainRecordLength = store::main_table::kRecordLength;

// Writes a main table of `records` records to path (replacing any file).
// Record n is deleted when n is a multiple of 10; its product and status
// follow a fixed pseudo-random sequence from seed.
inline void generateIssueTable(const std::string& path, std::uint32_t records,
                               std::uint32_t seed = 12345) {
    {
        engine::TDbfTable creator("generator");
        creator.SetDBFFileName(path);
        for (const store::FieldDefinition& f : kFields) {
            creator.DBFFieldDefs().Add(f.name, f.type, f.width);
        }
        creator.CreateTable();
    }
    std::FILE* out = std::fopen(path.c_str(), "r+b");
    if (out == nullptr) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<int> offsets;
    int offset = 1;
    for (const store::FieldDefinition& f : kFields) {
        offsets.push_back(offset);
        offset += f.width;
    }
    auto put = [&](std::string& rec, int field, const std::string& text) {
        const size_t width = static_cast<size_t>(kFields[static_cast<size_t>(field)].width);
        std::memcpy(rec.data() + offsets[static_cast<size_t>(field)], text.data(),
                    std::min(text.size(), width));
    };
    std::uint32_t state = seed;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::fseek(out, 0, SEEK_END);
    // The header length of a new table counts its end-of-file marker, so
    // record 1 starts right after it.
    const long headerLength = std::ftell(out);
    std::fseek(out, headerLength, SEEK_SET);
    std::string block;
    block.reserve(1u << 20);
    for (std::uint32_t n = 1; n <= records; ++n) {
        std::string rec(kMainRecordLength, ' ');
        rec[0] = n % 10 == 0 ? '*' : ' ';
        char id[32];
        std::snprintf(id, sizeof id, "M%u", n);
        put(rec, 0, id);
        put(rec, 1, issueProducts()[next() % issueProducts().size()]);
        put(rec, 2, "2.5");
        put(rec, 3, "core");
        const std::uint32_t s = next() % 8;
        put(rec, 4,
            s == 0 ? "Program crash on save"
                   : (s == 1 ? "Crash when printing" : "Wrong colour in grid"));
        put(rec, 5, "Details of the issue number " + std::string(id));
        put(rec, 7, "High");
        put(rec, 8, "Major");
        char date[16];
        std::snprintf(date, sizeof date, "20%02u%02u%02u", 10 + n % 10, 1 + n % 12, 1 + n % 28);
        put(rec, 9, date);
        put(rec, 10, "reporter");
        put(rec, 11, "developer");
        put(rec, 18, issueStatuses()[next() % issueStatuses().size()]);
        put(rec, 20, date);
        put(rec, 21, "bench");
        block += rec;
        if (block.size() >= (1u << 20) || n == records) {
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size()) {
                std::fclose(out);
                throw std::runtime_error("cannot write " + path);
            }
            block.clear();
        }
    }
    std::fputc(0x1A, out);
    unsigned char count[4] = {static_cast<unsigned char>(records & 0xFF),
                              static_cast<unsigned char>((records >> 8) & 0xFF),
                              static_cast<unsigned char>((records >> 16) & 0xFF),
                              static_cast<unsigned char>(records >> 24)};
    std::fseek(out, 4, SEEK_SET);
    std::fwrite(count, 1, 4, out);
    std::fclose(out);
}

}  // namespace quorvel::bench
