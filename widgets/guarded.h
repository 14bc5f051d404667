#pragma once

#include "widgets/failure_report.h"
#include "widgets/failure_sink.h"

#include <exception>
#include <utility>

class QWidget;

namespace quorvel::widgets {

// Runs `action` at the boundary of a slot or event handler, so that no failure
// unwinds through the toolkit's frames. Gives whether the action succeeded.

// A failure of any type is shown with the default error display over `parent`
// and goes no further.
template <typename Action>
bool guarded(DesktopServices& services, QWidget* parent, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        reportCurrentFailure(services, parent);
        return false;
    }
}

// A failure of any type goes to `sink` (dropped when the sink is empty),
// whose owner tells the user, and goes no further; nor does a failure of the
// sink itself.
template <typename Action>
bool guarded(const FailureSink& sink, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        sinkCurrentFailure(sink);
        return false;
    }
}

}  // namespace quorvel::widgets
