#pragma once

// Finding an outside program the way a shell does, for the tests and
// benchmarks that compare with one (LibreOffice, cp, ogr2ogr).

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quorvel::testing {

// The first file named `program` in a folder of PATH that may be run; empty
// when there is none.
inline std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    std::size_t at = 0;
    while (at <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const std::string candidate = folders.substr(at, end - at) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        at = end + 1;
    }
    return {};
}

}  // namespace quorvel::testing
