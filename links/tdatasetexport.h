#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "links/export_choice.h"

class QProgressDialog;
class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::store {
class DesktopServices;
}

// The export component of one grid ("mainexport", "subexport"): asks for a
// format in "Exporting DataSet", then writes every record the table's filter
// lets through to a file, to a temporary document that the desktop opens, or
// to the clipboard, showing its progress. It remembers the grid's last
// choice and file name for the rest of the run. A failure while writing is
// shown in an error box; no half-written document stays behind.
class TDataSetExport : public QObject {
    Q_OBJECT
  public:
    // Shows the format dialog starting at the previous choice; nothing when
    // cancelled. Tests answer it without a window.
    using ChoiceDialog = std::function<std::optional<quorvel::links::ExportChoice>(
        const quorvel::links::ExportChoice& previous)>;
    using FailureReport = std::function<void(const std::exception& failure)>;
    // The code page of the table's text (an iconv name), read at each export.
    using CodePage = std::function<QString()>;

    TDataSetExport(quorvel::engine::TDbfTable& table, CodePage codePage, QString programFolder,
                   quorvel::store::DesktopServices& services, QWidget* window);
    ~TDataSetExport() override;

    void setChoiceDialog(ChoiceDialog dialog) { choiceDialog_ = std::move(dialog); }
    // By default an error box "Error" with the failure's class and message.
    void setFailureReport(FailureReport report) { failureReport_ = std::move(report); }

    // "Export" of the grid's context menu. Every failure ends here.
    void execute();

    const quorvel::links::ExportChoice& previousChoice() const { return previous_; }
    const QString& fileName() const { return fileName_; }
    // The progress window of the last export (hidden once it ends).
    QProgressDialog* progressWindow() const { return progress_.get(); }

  private:
    void exportDocument(const quorvel::links::ExportChoice& choice);
    void exportToClipboard();
    QString targetFileName(quorvel::exports::DocumentFormat format);
    // Writes the table with the writer made for the stream, showing progress.
    void writeTable(std::ostream& out, std::optional<quorvel::exports::DocumentFormat> format);
    std::optional<quorvel::links::ExportChoice> showDialog(
        const quorvel::links::ExportChoice& previous);

    quorvel::engine::TDbfTable& table_;
    CodePage codePage_;
    QString programFolder_;
    quorvel::store::DesktopServices& services_;
    QPointer<QWidget> window_;
    ChoiceDialog choiceDialog_;
    FailureReport failureReport_;
    quorvel::links::ExportChoice previous_;
    QString fileName_;
    std::unique_ptr<QProgressDialog> progress_;
};
