/*
 * Hands the command line and the standard streams to runTool and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/tool_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return quorvel::tools::runTool(arguments, std::cout, std::cerr);
}
