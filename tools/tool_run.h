#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvel::tools {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs one command line (the arguments after the program name). Output goes
// to out; a failure is written to err as "ClassName: message" and gives exit
// status 1, a usage error the usage text and status 2.
int runTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace quorvel::tools
