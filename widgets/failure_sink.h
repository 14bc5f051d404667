#pragma once

#include <exception>
#include <functional>

namespace quorvel::widgets {

// Where a part of a window hands a failure it caught at its own slot or event
// handler: the owner decides how the user is told (in the program, the
// default error display; in a test, a list). An empty sink drops the failure.
using FailureSink = std::function<void(const std::exception&)>;

// Hands the exception being handled (inside a catch block) to `sink`; one not
// of the standard kind goes as an "Unknown failure". A failure of the sink
// itself (no memory left to tell the user) goes no further: nothing more can
// be done about it there, and it must not end the program.
void sinkCurrentFailure(const FailureSink& sink) noexcept;

}  // namespace quorvel::widgets
