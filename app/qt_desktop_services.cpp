#include "app/qt_desktop_services.h"

#include "app/desktop_opener.h"
#include "app/open_file_dialog.h"
#include "store/program_texts.h"
#include "store/system_user.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace quorvel::app {

namespace {

// Every box shows its text as plain text: the text often comes from a table, a
// settings, list or language file or a failure, and Qt would take one that
// looks like HTML for markup and load what it names (<img src=/dev/zero> reads
// that device until memory runs out). Gives the standard button chosen.
QMessageBox::StandardButton showPlainBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // The buttons speak the program's language, not Qt's.
    for (const auto& [button, caption] : {std::pair{QMessageBox::Ok, &store::texts::kOkButton},
                                          std::pair{QMessageBox::Yes, &store::texts::kYesButton},
                                          std::pair{QMessageBox::No, &store::texts::kNoButton}}) {
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(store::shownText(*caption));
        }
    }
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

}  // namespace

QtDesktopServices::QtDesktopServices() = default;
QtDesktopServices::~QtDesktopServices() = default;

DesktopOpener& QtDesktopServices::opener() {
    if (!opener_) {
        opener_ =
            std::make_unique<DesktopOpener>([this](const QString& target, const QString& reason) {
                showInformation(QApplication::activeWindow(),
                                store::shownText(store::texts::kInformationTitle),
                                store::shownText(store::texts::kNotOpened).arg(target, reason));
            });
    }
    return *opener_;
}

bool QtDesktopServices::openUrl(const QString& url) {
    // The text goes to the desktop's opener as it is: no shell, no guessing.
    return opener().open(url, url);
}

bool QtDesktopServices::openFile(const QString& path) {
    return opener().open(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), path);
}

bool QtDesktopServices::startProgram(const QString& program, const QStringList& arguments) {
    // True means that the program was started; it runs on independently and its exit status is not
    // seen here.
    return QProcess::startDetached(program, arguments);
}

void QtDesktopServices::showInformation(QWidget* parent, const QString& title,
                                        const QString& text) {
    showPlainBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

void QtDesktopServices::showError(QWidget* parent, const QString& title, const QString& text) {
    showPlainBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok);
}

bool QtDesktopServices::confirm(QWidget* parent, const QString& title, const QString& text,
                                const QString& detail, DefaultAnswer defaultAnswer) {
    // The detail takes the lines under the text, in the same plain text: Qt's
    // own informative text would take markup.
    const QString shown = detail.isEmpty() ? text : text + u'\n' + detail;
    const QMessageBox::StandardButton defaultButton =
        defaultAnswer == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes;
    return showPlainBox(parent, QMessageBox::Question, title, shown,
                        QMessageBox::Yes | QMessageBox::No, defaultButton) == QMessageBox::Yes;
}

QString QtDesktopServices::openFileName(QWidget* parent, const QString& caption,
                                        const QString& folder, const QString& filter,
                                        OpenedName names) {
    QFileDialog dialog(parent, caption, folder, filter);
    prepareOpenFileDialog(dialog, names);
    if (dialog.exec() != QDialog::Accepted) {
        return QString();
    }
    return dialog.selectedFiles().value(0);
}

QString QtDesktopServices::saveFileName(QWidget* parent, const QString& caption,
                                        const QString& folder, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QColor QtDesktopServices::pickColour(QWidget* parent, const QColor& initial) {
    // After a cancel the colour is invalid, so callers have to test isValid().
    return QColorDialog::getColor(initial, parent);
}

std::optional<QFont> QtDesktopServices::pickFont(QWidget* parent, const QFont& initial) {
    bool chosen = false;
    // On cancel getFont gives back the initial font, so only the flag tells a cancel from choosing
    // the same font again.
    const QFont font = QFontDialog::getFont(&chosen, initial, parent);
    return chosen ? std::optional<QFont>(font) : std::nullopt;
}

QDateTime QtDesktopServices::now() const {
    return QDateTime::currentDateTime();
}

QString QtDesktopServices::logOnName() const {
    return store::logOnName();
}

bool QtDesktopServices::isAdministrator() const {
    return store::isAdministrator();
}

}  // namespace quorvel::app
