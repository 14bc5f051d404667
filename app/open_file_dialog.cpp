#include "app/open_file_dialog.h"

#include <QFileDialog>

namespace quorvel::app {

void prepareOpenFileDialog(QFileDialog& dialog, widgets::DesktopServices::OpenedName names) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (names == widgets::DesktopServices::OpenedName::Existing) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        return;
    }
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktops' own open dialogs let only existing files through,
    // whatever the mode; Qt's own lets a typed name through in this one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

}  // namespace quorvel::app
