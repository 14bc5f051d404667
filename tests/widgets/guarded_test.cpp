#include "widgets/guarded.h"

#include "engine/errors.h"
#include "tests/support/recording_desktop_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace quorvel::widgets {
namespace {

// What an action does when a guard runs it.
struct Outcome {
    const char* what;
    std::function<void()> action;
    // The error box the default display shows; empty when the action succeeds.
    QStringList shown;
};

const Outcome kOutcomes[] = {
    {"success", [] {}, {}},
    {"failure of the program",
     [] { throw EDatabaseError("maindb: Not in edit mode"); },
     {"Error", "EDatabaseError: maindb: Not in edit mode"}},
    {"standard failure",
     [] { throw std::runtime_error("disk full"); },
     {"Error", "Exception: disk full"}},
    {"anything else", [] { throw 42; }, {"Error", "Exception: Unknown failure"}},
};

TEST(Guarded, TheDefaultDisplayShowsEveryFailureOnceAndNothingEscapes) {
    for (const Outcome& outcome : kOutcomes) {
        RecordingDesktopServices services;
        const bool succeeded = guarded(services, nullptr, outcome.action);
        RecordingDesktopServices sunk;
        EXPECT_EQ(guarded(errorDisplay(sunk, nullptr), outcome.action), succeeded) << outcome.what;
        EXPECT_EQ(sunk.calls(), services.calls()) << outcome.what;
        EXPECT_EQ(succeeded, outcome.shown.isEmpty()) << outcome.what;
        if (outcome.shown.isEmpty()) {
            EXPECT_TRUE(services.calls().isEmpty()) << outcome.what;
        } else {
            EXPECT_EQ(services.calls(), (QList<DesktopCall>{{"showError", outcome.shown}}))
                << outcome.what;
        }
    }
}

TEST(Guarded, ASinkTakesEveryFailureAsTheDefaultDisplayWouldTellIt) {
    for (const Outcome& outcome : kOutcomes) {
        QStringList sunk;
        const FailureSink sink = [&sunk](const std::exception& failure) {
            sunk << failureText(failure);
        };
        const bool succeeded = guarded(sink, outcome.action);
        EXPECT_EQ(succeeded, outcome.shown.isEmpty()) << outcome.what;
        EXPECT_EQ(sunk, outcome.shown.mid(1)) << outcome.what;
    }
    // An empty sink drops the failure; the guard still tells that it failed.
    EXPECT_FALSE(guarded(FailureSink(), [] { throw std::runtime_error("dropped"); }));
    // Nor does a failure of the sink itself go further.
    const FailureSink failing = [](const std::exception&) { throw std::logic_error("sink"); };
    EXPECT_FALSE(guarded(failing, [] { throw 1; }));
}

}  // namespace
}  // namespace quorvel::widgets
