#pragma once

// The default error display lives with the desktop services, so that every
// window library can report at its own slot boundaries.
#include "store/failure_report.h"

namespace quorvel::app {
using store::failureText;
using store::reportCurrentFailure;
using store::reportFailure;
using store::runReportingFailure;
}  // namespace quorvel::app
