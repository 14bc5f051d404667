#pragma once

class QFileDialog;

namespace quorvel::app {

// Sets up a dialog that picks one file to open: only a file that exists in a
// folder that exists is accepted, and each file type shows its description
// alone ("Main dBASE File (*.dbf)"), not the pattern that selects its files,
// which may be long (a pattern that ignores letter case spells every letter
// twice).
void prepareOpenFileDialog(QFileDialog& dialog);

}  // namespace quorvel::app
