#pragma once

#include "widgets/desktop_services.h"

class QFileDialog;

namespace quorvel::app {

// Sets up a dialog that picks one file to open. Each file type shows its
// description alone ("Main dBASE File (*.dbf)"), not the pattern that selects
// its files, which may be long (a pattern that ignores letter case spells
// every letter twice). With OpenedName::Existing only a file that exists in a
// folder that exists is accepted; with ExistingOrNew any name typed is let
// through, for the caller to judge.
void prepareOpenFileDialog(QFileDialog& dialog, widgets::DesktopServices::OpenedName names);

}  // namespace quorvel::app
