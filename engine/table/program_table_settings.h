#pragma once

#include <string>

namespace quorvel::engine {

class TDbfTable;

// How the program opens every one of its tables (main issues, sub-issues,
// statuses): dBASE III, no index, memo or encryption, read-write and
// exclusive, Clipper locks, deleted records hidden, trailing blanks of
// character values stripped, records posted at once. The program's windows,
// the command-line tool and the tests all set their tables up through
// configureProgramTable, so they agree.
namespace program_table {

// The record cache: records longer than this cannot be opened.
inline constexpr int kBufferSize = 4096;
// Read and write, no other opener (TAccessMode bits 0x02 | 0x10).
inline constexpr int kAccessMode = 18;
// How many times a refused lock is tried, 1 ms apart, before the write gives
// up (a count of tries, about 3 seconds in all).
inline constexpr int kWaitBusyRes = 3000;

}  // namespace program_table

// Gives a table object the program's settings above and the short date
// format its date text is read and written in.
void configureProgramTable(TDbfTable& table, const std::string& shortDateFormat);

}  // namespace quorvel::engine
