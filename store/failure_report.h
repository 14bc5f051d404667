#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace quorvel::store {

class DesktopServices;

// The text every guarded operation shows for a failure: the failure's class
// name, ": " and its message. Failures of the program carry their own class
// name; any other exception is reported under the program's general name
// "Exception".
QString failureText(const std::exception& failure);

// Shows failureText in an error box with one OK button: the application's
// default error display.
void reportFailure(DesktopServices& services, QWidget* parent, const std::exception& failure);

// Reports the exception being handled (inside a catch block), whatever its type.
void reportCurrentFailure(DesktopServices& services, QWidget* parent) noexcept;

// Runs `action` at the boundary of a slot or event handler: a failure that
// escapes it is shown with the default error display and goes no further, so
// it never unwinds through the toolkit's frames. Gives whether it succeeded.
template <typename Action>
bool runReportingFailure(DesktopServices& services, QWidget* parent, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        reportCurrentFailure(services, parent);
        return false;
    }
}

}  // namespace quorvel::store
