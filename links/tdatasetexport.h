#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "links/export_choice.h"
#include "widgets/failure_sink.h"

class QProgressDialog;
class QWidget;

namespace quorvel::engine {
class TDbfTable;
}
namespace quorvel::widgets {
class DesktopServices;
}

// The export component of one grid ("mainexport", "subexport"): asks for a
// format in "Exporting DataSet", then writes every record the table's filter
// lets through to a file, to a temporary document that the desktop opens, or
// to the clipboard, showing its progress. It remembers the grid's last
// choice and file name for the rest of the run. A file that exists and that
// this export did not write last is replaced only after "Replace FILE?". A
// written document is reported with its record count and name. A failure
// while writing is shown in an error box; no half-written document stays
// behind.
class TDataSetExport : public QObject {
    Q_OBJECT
  public:
    // Shows the format dialog starting at the previous choice; nothing when
    // cancelled. Tests answer it without a window.
    using ChoiceDialog = std::function<std::optional<quorvel::links::ExportChoice>(
        const quorvel::links::ExportChoice& previous)>;
    // The code page of the table's text (an iconv name), read at each export.
    using CodePage = std::function<QString()>;
    // The folder where the save dialog starts: the folder of the last export
    // to a file, shared by the exports of both grids.
    using ExportFolder = std::shared_ptr<QString>;
    // Told the message of a written document, for the status bar.
    using WrittenReport = std::function<void(const QString& message)>;

    TDataSetExport(quorvel::engine::TDbfTable& table, CodePage codePage, ExportFolder folder,
                   quorvel::widgets::DesktopServices& services, QWidget* window);
    ~TDataSetExport() override;

    void setChoiceDialog(ChoiceDialog dialog) { choiceDialog_ = std::move(dialog); }
    // By default an error box "Error" with the failure's class and message.
    void setFailureReport(quorvel::widgets::FailureSink report) {
        failureReport_ = std::move(report);
    }
    void setWrittenReport(WrittenReport report) { writtenReport_ = std::move(report); }

    // "%1 records written to %2": the record count and the document's path.
    static QString writtenMessage(std::uint64_t records, const QString& path);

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
    // Whether the document may go to `target`: a file this export did not
    // write last, and that the save dialog has not just confirmed, is
    // replaced only when the user says so.
    bool mayWrite(const QString& target);
    // Writes the table with the writer made for the stream, showing progress.
    void writeTable(std::ostream& out, std::optional<quorvel::exports::DocumentFormat> format);
    std::optional<quorvel::links::ExportChoice> showDialog(
        const quorvel::links::ExportChoice& previous);

    quorvel::engine::TDbfTable& table_;
    CodePage codePage_;
    ExportFolder folder_;
    quorvel::widgets::DesktopServices& services_;
    QPointer<QWidget> window_;
    ChoiceDialog choiceDialog_;
    quorvel::widgets::FailureSink failureReport_;
    WrittenReport writtenReport_;
    quorvel::links::ExportChoice previous_;
    QString fileName_;
    QString chosenInDialog_;  // the name the save dialog gave at this export
    QString lastWritten_;     // the document this export wrote last
    std::uint64_t recordsWritten_ = 0;
    std::unique_ptr<QProgressDialog> progress_;
};
