#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProcess;

namespace quorvel::app {

// Hands a link or a file to the desktop through its opener program
// (xdg-open, found on PATH), started without a shell with the link as its one
// argument. Qt's own desktop handler reports success as soon as the opener
// starts, so a desktop without a program for the link showed nothing at all;
// here the opener's exit status is watched, without blocking the window, and
// any status but 0 means nothing was opened: `report` is then told what and
// why, for the user.
class DesktopOpener : public QObject {
    Q_OBJECT
  public:
    // Told the link as the user knows it (a file's path, a web address) and a
    // sentence saying why it was not opened.
    using Report = std::function<void(const QString& target, const QString& reason)>;

    explicit DesktopOpener(Report report, QString opener = QStringLiteral("xdg-open"),
                           QObject* parent = nullptr);
    // A program the opener started keeps running when the program ends.
    ~DesktopOpener() override;

    // Starts the opener for `argument` (a URL); `target` names it in a report.
    // Gives whether the opener started; when it did not, the report has been
    // made already.
    bool open(const QString& argument, const QString& target);

    // The reason told for an opener's exit status.
    static QString reasonForExitStatus(int status);

  private:
    Report report_;
    QString opener_;
};

}  // namespace quorvel::app
