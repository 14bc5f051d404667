#pragma once

#include "widgets/failure_sink.h"

#include <QString>

#include <exception>

class QWidget;

namespace quorvel::widgets {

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

// A sink that shows each failure with the default error display over `parent`.
// The services must outlive it; so must `parent`, unless it is null.
FailureSink errorDisplay(DesktopServices& services, QWidget* parent);

}  // namespace quorvel::widgets
