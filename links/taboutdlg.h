#pragma once

#include <QDialog>

class QLabel;
class QPropertyAnimation;
class QPushButton;

// The about box: the program's name "Quorvel" as its title and in large
// letters, its description, the version text and the support e-mail address.
// It is shown modally and opens with an expanding animation: from a small
// rectangle at its centre out to its full size.
class TAboutDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kOpeningMs = 250;

    TAboutDlg(const QString& versionText, const QString& supportEmail, QWidget* parent = nullptr);

    void setSupportEmail(const QString& address);
    // Shows the box modally until it is closed.
    void execute();
    // The running or finished opening animation of the last showing.
    QPropertyAnimation* openingAnimation() const { return opening_; }

    QLabel* lbl_programname;
    QLabel* lbl_description;
    QLabel* lbl_version;
    QLabel* lbl_email;
    QPushButton* btn_ok;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void startOpening();

    QPropertyAnimation* opening_ = nullptr;
};
