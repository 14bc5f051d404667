#pragma once

#include "app/tmainfrm.h"

#include <QString>

namespace quorvel::app {

class QuorvelApplication;

// Everything the program does once it knows it is the only running copy:
// the temporary files of cut-short writes swept away, read-only files told in
// information boxes, the splash window, the application title, the four
// windows in their order, the main window shown, and the event loop. Gives the
// loop's exit status.
int runProgram(QuorvelApplication& application, const QString& programFolder,
               Tmainfrm::StartupSequence startupSequence);

}  // namespace quorvel::app
