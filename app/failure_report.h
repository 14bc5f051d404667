#pragma once

// The windows of every folder report failures the same way; the report lives
// beside the desktop services so that the dialogs outside the application
// shell can use it too.
#include "store/failure_report.h"

namespace quorvel::app {
using store::failureText;
using store::reportFailure;
}  // namespace quorvel::app
