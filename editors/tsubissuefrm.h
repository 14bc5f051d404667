#pragma once

#include "editors/issue_editor_context.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvel::editors {
class DatePicker;
}

// The sub-issue editor "Sub Issue Record": a modal, resizable dialog created
// once at start-up and reused for every Add and Edit of a sub-issue. Add and
// Edit fill it from the main window's tables; showing it reloads its lists; OK
// writes the sub-issue table's record and learns a new priority. The main
// window reads its Subject and Details captions as the headings of its detail
// lines, so they follow the language.
class Tsubissuefrm : public QDialog {
    Q_OBJECT
  public:
    using EditorMode = quorvel::editors::EditorMode;
    using DatePicker = quorvel::editors::DatePicker;

    explicit Tsubissuefrm(QWidget* parent = nullptr);
    ~Tsubissuefrm() override;

    // The tables and services the editor works on; until set, Add and Edit
    // do nothing.
    void setContext(const quorvel::editors::IssueEditorContext& context);

    // Add: add mode, then an empty sub-issue of the main table's current
    // issue. Edit: edit mode, then the sub-issue table's current record. Both
    // give false, and leave the editor unshown, while either table is closed
    // (Edit also without a current sub-issue).
    bool prepareAdd();
    bool prepareEdit();
    EditorMode mode() const { return mode_; }

    // What every showing does first: the priority and status lists from their
    // files, the assignees of the sub-issues on show, the hints of long texts.
    void loadLists();

    // The buttons and the one thing the user changes that the editor answers.
    void okClick();
    void statusChange();
    void browseAttachment();

    QString subjectCaption() const;
    QString detailsCaption() const;

    QLabel* idlbl;
    QLineEdit* ed_mainissueid;
    QLabel* subjectlbl;
    QLineEdit* ed_subject;
    QLabel* detailslbl;
    QLineEdit* ed_details;
    QLabel* prioritylbl;
    QComboBox* cb_priority;
    QLabel* assignedlbl;
    QComboBox* cb_assigned;
    QLabel* duelbl;
    DatePicker* dt_due;
    QLabel* startedlbl;
    DatePicker* dt_started;
    QLabel* finishedlbl;
    DatePicker* dt_finished;
    QLabel* attachmentlbl;
    QLineEdit* ed_attachment;
    QToolButton* SpeedButton11;
    QLabel* statuslbl;
    QComboBox* cb_status;
    QLabel* reminderlbl;
    DatePicker* dt_reminder;
    QCheckBox* ck_completed;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

    // The entries of priority.dat: they decide whether a typed priority is new
    // and are what is written back to the file.
    QStringList m_priority;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void nameInputsAfterCaptions();
    bool tablesOpen() const;
    QDate today() const;
    QString listFilePath(const char* name) const;
    void writeRecord(const QDateTime& clock);
    bool learnPriority();
    void reportFailure(const std::exception& failure);

    quorvel::editors::IssueEditorContext context_;
    EditorMode mode_ = EditorMode::Add;
};

namespace quorvel::editors {
using ::Tsubissuefrm;
}  // namespace quorvel::editors
