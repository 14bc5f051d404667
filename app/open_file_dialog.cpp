/*
 * Changes only the settings of the dialog it is given; running it stays with the caller.
 */
#include "app/open_file_dialog.h"

#include <QFileDialog>

namespace quorvel::app {

void prepareOpenFileDialog(QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
}

}  // namespace quorvel::app
