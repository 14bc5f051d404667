#pragma once

#include "widgets/desktop_services.h"

#include <memory>

namespace quorvel::app {

class DesktopOpener;

// The desktop services of the running program: the desktop's opener, detached
// processes, message boxes and dialogs, the system clock and the log-on user.
// A link or file that the desktop could not open is told in an information
// box that names it and says why.
class QtDesktopServices : public widgets::DesktopServices {
  public:
    QtDesktopServices();
    ~QtDesktopServices() override;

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

  private:
    DesktopOpener& opener();

    std::unique_ptr<DesktopOpener> opener_;
};

}  // namespace quorvel::app
