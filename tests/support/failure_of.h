#pragma once

#include "engine/errors.h"

#include <exception>
#include <string>

namespace quorvel::test {

// Runs `action` and gives the failure it raised in the form every error box
// shows it, "ClassName: message", or an empty text when it raised nothing.
// Exceptions outside std::exception's family are left to the test runner.
//
//   EXPECT_EQ(failureOf([&] { table.Open(); }),
//             "EDatabaseError: TDbfTable.InternalOpen: BufferSize too small!");
template <typename Action>
std::string failureOf(Action&& action) {
    try {
        action();
    } catch (const Exception& failure) {
        return failure.report();
    } catch (const std::exception& failure) {
        return std::string("std::exception: ") + failure.what();
    }
    return {};
}

}  // namespace quorvel::test
