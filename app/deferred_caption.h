#pragma once

#include <QString>

class Tmainfrm;

namespace quorvel::app {

// The window caption the program settles on about a second after start-up:
// "Quorvel® " and the version text, with "^" in front for an administrator.
QString finalCaption(bool administrator);

// Milliseconds between the end of the start-up sequence and the final caption.
inline constexpr int kCaptionDelayMs = 1000;

// Starts the one-shot timer that sets the final caption and the application
// title (the same text without "^"). The step runs once, under a guard of its
// own that reports a failure in an error box like the start-up sequence.
void startCaptionTimer(Tmainfrm& window);

}  // namespace quorvel::app
