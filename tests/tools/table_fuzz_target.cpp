#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool_run.h"

// Any bytes as a table file, read through the tool's reading commands. Each
// command may fail only with a message on one line; a crash, a read out of
// bounds, a message of several lines or a change to the file is a fault.
namespace {

std::string tablePath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("quorvel_table_fuzz_" + std::to_string(::getpid()) + ".dbf"))
                                        .string();
    return path;
}

void writeTable(const uint8_t* data, size_t size) {
    std::ofstream out(tablePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readTable() {
    std::ifstream in(tablePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeTable(data, size);
    const std::string before(reinterpret_cast<const char*>(data), size);
    const std::string path = tablePath();
    const std::vector<std::vector<std::string>> commands = {
        {"info", path},
        {"count", path},
        {"list", path, "--all"},
        {"list", path, "--filter", "NAME IS NULL OR NAME LIKE '%a_%' OR DAY > 20240101"},
        {"count", path, "--codepage", "CP1251", "--filter", "'x' + 'y' LIKE '%y'"},
    };
    for (const auto& arguments : commands) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = quorvel::tools::runTool(arguments, out, err);
        const std::string message = err.str();
        if (status != quorvel::tools::kExitSuccess &&
            (message.empty() || message.find('\n') != message.size() - 1)) {
            fault("not one line: " + message);
        }
        if (readTable() != before) {
            fault("the table changed under " + arguments[0]);
        }
    }
    return 0;
}
