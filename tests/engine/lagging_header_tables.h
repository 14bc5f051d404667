#pragma once

// Tables whose header's record count disagrees with the whole records they
// hold, as an append killed between its record write and its header write
// leaves them, with the tails such a file can have. The engine's, the
// tool's and the dbfread tests read the same cases.

#include <ostream>
#include <string>
#include <vector>

#include "engine/table/dbf_layout.h"
#include "engine/table/dbf_table.h"
#include "tests/engine/dbf_test_support.h"

namespace quorvel::engine::test {

// The records every case holds in whole, in file order.
inline const std::vector<std::string> kLaggingNames = {"alpha", "beta", "gamma"};

// Part of a fourth record: 9 of its 15 bytes.
inline const std::string kTornRecord = " delta 20";

struct LaggingHeaderCase {
    const char* name;
    // The header's record count minus the whole records: -1 is what the
    // kill leaves; 0 a header that is right.
    int headerLag;
    // Whether the end-of-file marker follows the last whole record (a kill
    // leaves none: the record went over it, and Close never ran).
    bool endMarker;
    // Whether part of a further record follows (after the marker, if any).
    bool tornRecord;
    // Whether an open for writing writes the header; then the marker comes
    // back at Close behind a last whole record that lacks it.
    bool mended;
    bool markerAddedAtClose;
};

inline const LaggingHeaderCase kLaggingHeaderCases[] = {
    {"kill_no_marker", -1, false, false, true, true},
    {"kill_marker", -1, true, false, true, false},
    {"kill_torn", -1, false, true, true, false},
    {"kill_marker_torn", -1, true, true, true, false},
    {"header_ahead_torn", +1, false, true, true, false},
    {"counted_no_marker", 0, false, false, false, false},
};

inline std::string laggingCaseName(const LaggingHeaderCase& c) {
    return c.name;
}

// Failures of parameterised tests name the case instead of its bytes.
inline void PrintTo(const LaggingHeaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes the case's table at path and returns its bytes: the engine creates
// NAME C(6) + DAY D(8) (record length 15), appends kLaggingNames and closes
// it, then the header's count is moved by headerLag and the tail shaped.
inline std::string writeLaggingHeaderTable(const std::string& path, const LaggingHeaderCase& c) {
    {
        TDbfNtxTable table("maindb");
        configureAsProgram(table, path);
        table.DBFFieldDefs().Add("NAME", 'C', 6);
        table.DBFFieldDefs().Add("DAY", 'D', 8);
        table.CreateTable();
        table.Open();
        for (const std::string& name : kLaggingNames) {
            table.Append();
            table.SetEditText(0, name);
            table.SetEditText(1, "02/01/2009");
            table.Post();
        }
        table.Close();
    }
    std::string bytes = readFile(path);
    if (!c.endMarker && !bytes.empty() && bytes.back() == static_cast<char>(kEndOfFileMarker)) {
        bytes.pop_back();
    }
    if (c.tornRecord) {
        bytes += kTornRecord;
    }
    putU32(bytes, kRecordCountOffset,
           static_cast<unsigned>(static_cast<int>(kLaggingNames.size()) + c.headerLag));
    writeFile(path, bytes);
    return bytes;
}

// What the case's file holds once an open for writing has mended it and
// closed: the header counts the whole records, nothing else changed but
// the marker Close puts back.
inline std::string mendedLaggingBytes(const LaggingHeaderCase& c, std::string bytes) {
    putU32(bytes, kRecordCountOffset, static_cast<unsigned>(kLaggingNames.size()));
    if (c.markerAddedAtClose) {
        bytes += static_cast<char>(kEndOfFileMarker);
    }
    return bytes;
}

}  // namespace quorvel::engine::test
