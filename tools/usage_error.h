#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::tools {

// A command line the tool cannot make sense of: answered with the usage text
// and exit status 2, never with a table operation.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace quorvel::tools
