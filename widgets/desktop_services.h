#pragma once

#include "store/clock.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace quorvel::widgets {

// Everything the program does outside itself: the desktop's handler for files
// and links, outside programs, message boxes and dialogs, the clock and who is
// logged on. The windows reach the desktop only through this interface, so
// tests answer the dialogs and read what would have been opened or started,
// and no test opens a browser or waits for a click.
class DesktopServices : public store::Clock {
  public:
    ~DesktopServices() override = default;

    // Hands a link to the desktop's handler, unchanged and without waiting.
    // Gives whether the handler started. When nothing could open the link, now
    // or once the handler has ended, the user is told what and why by the
    // services themselves, so callers add no message of their own.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a file with the desktop's default handler (as a file URL), told
    // like openUrl.
    virtual bool openFile(const QString& path) = 0;
    // Starts an outside program with its arguments as a list, never through a
    // shell, and does not wait for it. Gives whether it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    virtual void showInformation(QWidget* parent, const QString& title, const QString& text) = 0;
    // An error box with one OK button.
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    // Which of a question's buttons Enter presses.
    enum class DefaultAnswer { Yes, No };

    // A question with the buttons Yes and No; true for Yes. `detail`, when
    // not empty, stands under the text as plain text (it may quote what the
    // user typed). A question whose Yes destroys something makes No the
    // default, so Enter never says yes to it.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text,
                         const QString& detail, DefaultAnswer defaultAnswer) = 0;
    // A question without a detail, Yes the default.
    bool confirm(QWidget* parent, const QString& title, const QString& text) {
        return confirm(parent, title, text, QString(), DefaultAnswer::Yes);
    }

    // Which names an open dialog lets through.
    enum class OpenedName {
        Existing,       // only a file that exists, in a folder that exists
        ExistingOrNew,  // also a name that does not exist; the caller judges it
    };

    // File dialogs give the chosen path, or an empty text when cancelled. The
    // filter is in Qt's form ("All files (*)").
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, OpenedName names) = 0;
    // An open dialog for a file that exists.
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) {
        return openFileName(parent, caption, folder, filter, OpenedName::Existing);
    }
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // The colour dialog, starting at `initial`; an invalid colour when cancelled.
    virtual QColor pickColour(QWidget* parent, const QColor& initial) = 0;
    // The font dialog, starting at `initial`; nothing when cancelled.
    virtual std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) = 0;

    // The clock, now(), is store::Clock's: the issue database stamps its
    // records by it without reaching the desktop.

    // The operating system's name of the user who runs the program.
    virtual QString logOnName() const = 0;
    virtual bool isAdministrator() const = 0;
};

}  // namespace quorvel::widgets
