#include "links/tdatasetexport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>

#include <sstream>

#include "engine/code_page.h"
#include "engine/table/dbf_table.h"
#include "export/document_file.h"
#include "export/document_writer.h"
#include "export/export_errors.h"
#include "export/table_export.h"
#include "links/tdatasetexportdialog.h"
#include "store/program_texts.h"
#include "widgets/desktop_services.h"
#include "widgets/failure_report.h"

using quorvel::links::documentFormatAt;
using quorvel::links::ExportChoice;
namespace exports = quorvel::exports;

namespace {

namespace texts = quorvel::store::texts;
using quorvel::store::shownText;

// The document functions take paths as bytes in the file system's encoding; exportDocument() turns
// them back with QFile::decodeName.
std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

TDataSetExport::TDataSetExport(quorvel::engine::TDbfTable& table, CodePage codePage,
                               ExportFolder folder, quorvel::widgets::DesktopServices& services,
                               QWidget* window)
    : QObject(window),
      table_(table),
      codePage_(std::move(codePage)),
      folder_(folder ? std::move(folder) : std::make_shared<QString>()),
      services_(services),
      window_(window) {
    failureReport_ = quorvel::widgets::errorDisplay(services_, window_);
}

// Defaulted here because deleting the unique_ptr's QProgressDialog needs the complete type, which
// the header just declares.
TDataSetExport::~TDataSetExport() = default;

QString TDataSetExport::writtenMessage(std::uint64_t records, const QString& path) {
    return shownText(texts::kExportWritten).arg(records).arg(QDir::toNativeSeparators(path));
}

std::optional<ExportChoice> TDataSetExport::showDialog(const ExportChoice& previous) {
    if (choiceDialog_) {
        return choiceDialog_(previous);
    }
    TDataSetExportDialog dialog(window_);
    dialog.setChoice(previous);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

void TDataSetExport::execute() {
    try {
        const std::optional<ExportChoice> choice = showDialog(previous_);
        if (!choice) {
            return;
        }
        // Stored before the export runs, so the dialog starts at this choice next time even when
        // the file name is cancelled or the writing fails.
        previous_ = *choice;
        if (documentFormatAt(choice->format)) {
            exportDocument(*choice);
        } else {
            exportToClipboard();
        }
    } catch (const exports::EExportCancelled&) {
        // Stopped in the progress window: nothing to report.
    } catch (const std::exception& failure) {
        // A failure skips the hide() at the end of writeTable(), so the window is hidden here
        // before the report appears. It is null when no export has got as far as creating it.
        if (progress_) {
            progress_->hide();
        }
        failureReport_(failure);
    }
}

void TDataSetExport::exportDocument(const ExportChoice& choice) {
    const exports::DocumentFormat format = *documentFormatAt(choice.format);
    const auto content = [&](std::ostream& out) { writeTable(out, format); };
    if (choice.viewOnly) {
        const std::string path = exports::writeTemporaryDocument(
            localPath(QDir::tempPath()), exports::formatInfo(format).extension, content);
        services_.openFile(QFile::decodeName(path.c_str()));
        return;
    }
    chosenInDialog_.clear();
    const QString target = targetFileName(format);
    if (target.isEmpty() || !mayWrite(target)) {
        return;
    }
    exports::writeDocumentFile(localPath(target), content);
    lastWritten_ = target;
    *folder_ = QFileInfo(target).absolutePath();
    if (writtenReport_) {
        writtenReport_(writtenMessage(recordsWritten_, target));
    }
}

bool TDataSetExport::mayWrite(const QString& target) {
    // "Text" and "Tab-Separated Text" both end in .txt: the remembered name
    // with another format's extension can be a document of the user's own.
    if (!QFileInfo::exists(target) || target == lastWritten_ || target == chosenInDialog_) {
        return true;
    }
    return services_.confirm(
        window_, shownText(texts::kExportCaption),
        shownText(texts::kExportReplace).arg(QDir::toNativeSeparators(target)));
}

// The first export of this grid to a file asks for the name; later ones keep
// it, with the extension of the format chosen then.
QString TDataSetExport::targetFileName(exports::DocumentFormat format) {
    const QString extension = QString::fromLatin1(exports::formatInfo(format).extension);
    if (fileName_.isEmpty()) {
        QString chosen =
            services_.saveFileName(window_, shownText(texts::kExportSaveCaption), *folder_,
                                   QString::fromStdString(exports::fileTypeFilter(format)));
        if (chosen.isEmpty()) {
            return QString();
        }
        // The save dialog has asked about replacing the name it gave, not
        // about the name with an extension added.
        if (QFileInfo(chosen).suffix().isEmpty()) {
            chosen += QLatin1Char('.') + extension;
        } else {
            chosenInDialog_ = chosen;
        }
        fileName_ = chosen;
        return fileName_;
    }
    const QFileInfo remembered(fileName_);
    const QString base = remembered.suffix().isEmpty()
                             ? remembered.fileName()
                             : remembered.fileName().left(remembered.fileName().size() -
                                                          remembered.suffix().size() - 1);
    fileName_ = remembered.dir().filePath(base + QLatin1Char('.') + extension);
    return fileName_;
}

void TDataSetExport::exportToClipboard() {
    std::ostringstream text;
    writeTable(text, std::nullopt);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text.str()));
    services_.showInformation(window_, shownText(texts::kExportCaption),
                              shownText(texts::kExportCopied));
}

void TDataSetExport::writeTable(std::ostream& out, std::optional<exports::DocumentFormat> format) {
    const std::string codePage = codePage_().toStdString();
    quorvel::engine::CodePage decoder(codePage);
    auto writer = format ? exports::makeDocumentWriter(*format, out, codePage)
                         : exports::makeClipboardWriter(out);
    exports::DocumentHeading heading;
    // The file name is the file system's text, not the table's.
    heading.title =
        QFileInfo(QFile::decodeName(table_.DBFFileName().c_str())).fileName().toStdString();
    const QDateTime now = services_.now();
    heading.created = exports::createdLine(now.date().year(), now.date().month(), now.date().day(),
                                           now.time().hour(), now.time().minute());
    progress_ = std::make_unique<QProgressDialog>(window_);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setWindowTitle(shownText(texts::kExportCaption));
    progress_->setLabelText(shownText(texts::kExportProgress));
    progress_->setCancelButtonText(shownText(texts::kDialogCancel));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    progress_->setMinimumDuration(0);
    recordsWritten_ = 0;
    exports::exportTable(table_, decoder, *writer, heading,
                         [this](std::uint64_t written, std::uint64_t total) {
                             recordsWritten_ = written;
                             if (written == 0) {
                                 progress_->setRange(0, static_cast<int>(total));
                             }
                             progress_->setValue(static_cast<int>(written));
                             return !progress_->wasCanceled();
                         });
    progress_->hide();
}
