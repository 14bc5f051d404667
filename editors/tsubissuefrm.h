#pragma once

#include "editors/issue_editor_context.h"
#include "editors/kept_list.h"

#include <QDate>
#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTime;
class QToolButton;

namespace quorvel::editors {
class ClickLabel;
class DatePicker;
}  // namespace quorvel::editors

// The sub-issue editor "Sub Issue Record": a modal, resizable dialog created
// once at start-up and reused for every Add and Edit of a sub-issue. Add and
// Edit fill it from the main window's tables; showing it reloads its lists; OK
// writes the sub-issue table's record and learns a new priority. The main
// window reads its Subject and Details captions as the headings of its detail
// lines, so they follow the language. A failure of OK is reported and the
// editor stays open with what was typed.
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
    const quorvel::editors::IssueEditorContext& context() const { return context_; }

    // Add: add mode, then an empty sub-issue of the main table's current
    // issue. Edit: edit mode, then the sub-issue table's current record. Both
    // give false, and leave the editor unshown, while either table is closed
    // (Edit also without a current sub-issue, which OK would otherwise turn
    // into a new record).
    bool prepareAdd();
    bool prepareEdit();
    EditorMode mode() const { return mode_; }

    // What every showing does first: the priority and status lists from their
    // files, the assignees of the sub-issues on show, the hints of long texts.
    void loadLists();

    // The buttons and the one thing the user changes that the editor answers.
    // OK reports its failures itself.
    void okClick();
    void statusChange();
    void browseAttachment();

    QString subjectCaption() const;
    QString detailsCaption() const;

    quorvel::editors::ClickLabel* idlbl;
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
    std::unique_ptr<quorvel::editors::KeptList> m_priority;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    std::vector<QWidget*> recordInputs() const;
    void nameInputsAfterCaptions();
    void startPreparing(EditorMode mode);
    void setRecordInputsEnabled(bool enabled);
    bool tablesOpen() const;
    QDate today() const;
    void save();
    void writeFields(const QDate& today, const QTime& time);
    void reportFailure(const std::exception& failure);

    quorvel::editors::IssueEditorContext context_;
    EditorMode mode_ = EditorMode::Add;
    // The sub-issue Edit loaded, which OK writes.
    std::int64_t loadedRecord_ = -1;
    // OK wrote the record, and a later step failed: OK goes on with the steps
    // left instead of writing the record a second time.
    bool recordPosted_ = false;
    // Set while Add, Edit or a showing fill the boxes: what they put in the
    // status box is no status change.
    bool preparing_ = false;
};

namespace quorvel::editors {
using ::Tsubissuefrm;
}  // namespace quorvel::editors
