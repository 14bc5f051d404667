#pragma once

#include "widgets/desktop_services.h"

#include <QList>

#include <deque>

namespace quorvel::widgets {

// One call that reached the desktop: the function's name and its arguments as
// text, parents left out.
struct DesktopCall {
    QString name;
    QStringList arguments;
    bool operator==(const DesktopCall&) const = default;
};

// Desktop services for tests: nothing leaves the process. Every call is recorded
// in order. A question is recorded as its title and text; one with a detail
// or with No as its default answer also records the detail and the default
// ("Yes" or "No"), so a plain question reads as it always did; an open dialog
// that lets new names through records "ExistingOrNew" after its filter. Dialogs take their answers
// from queues the test fills; a dialog whose queue is empty is answered as if cancelled (No, no
// file, no colour, no font), and is recorded all the same, so a test sees that it was asked. The
// queries (clock, log-on name, administrator check) are not recorded: they answer what the test
// set, by default 2024-01-15 10:30:00 local time, "tester" and false.
class RecordingDesktopServices : public DesktopServices {
  public:
    RecordingDesktopServices();

    bool openUrl(const QString& url) override;
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void showInformation(QWidget* parent, const QString& title, const QString& text) override;
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    using DesktopServices::confirm;
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& detail,
                 DefaultAnswer defaultAnswer) override;
    using DesktopServices::openFileName;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter, OpenedName names) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QColor pickColour(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) override;
    QDateTime now() const override;
    QString logOnName() const override;
    bool isAdministrator() const override;

    const QList<DesktopCall>& calls() const { return calls_; }
    // The calls of one name, in order.
    QList<DesktopCall> callsNamed(const QString& name) const;
    void clearCalls() { calls_.clear(); }

    void queueConfirmation(bool yes) { confirmations_.push_back(yes); }
    void queueOpenFileName(const QString& path) { openFileNames_.push_back(path); }
    void queueSaveFileName(const QString& path) { saveFileNames_.push_back(path); }
    void queueColour(const QColor& colour) { colours_.push_back(colour); }
    void queueFont(const QFont& font) { fonts_.push_back(font); }

    void setNow(const QDateTime& moment) { now_ = moment; }
    void setLogOnName(const QString& name) { logOnName_ = name; }
    void setAdministrator(bool administrator) { administrator_ = administrator; }
    // What openUrl, openFile and startProgram report (true unless set).
    void setLaunchSucceeds(bool succeeds) { launchSucceeds_ = succeeds; }

  private:
    void record(const QString& name, const QStringList& arguments);

    QList<DesktopCall> calls_;
    std::deque<bool> confirmations_;
    std::deque<QString> openFileNames_;
    std::deque<QString> saveFileNames_;
    std::deque<QColor> colours_;
    std::deque<std::optional<QFont>> fonts_;
    QDateTime now_;
    QString logOnName_;
    bool administrator_ = false;
    bool launchSucceeds_ = true;
};

}  // namespace quorvel::widgets
