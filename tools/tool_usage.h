#pragma once

namespace quorvel::tools {

// The usage text, printed by --help and after a usage error.
extern const char kToolUsage[];

}  // namespace quorvel::tools
