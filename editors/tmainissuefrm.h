#pragma once

#include "editors/issue_editor_context.h"
#include "editors/kept_list.h"
#include "store/issue_stamps.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvel::editors {
class ClickLabel;
class DatePicker;
class ReadOnlyCheckBox;
}  // namespace quorvel::editors

// The main-issue editor "Main Issue Record": a modal, fixed-size dialog created
// once at start-up and reused for every Add and Edit of the main grid (see
// MainIssueCommands). Add and Edit prepare it (and set its mode), the show step
// fills its lists, and OK writes the main table's current record; a failure on
// the way is reported and the editor stays open with what was typed. The main
// window reads its Subject and Details captions as the headings of its detail
// lines.
class Tmainissuefrm : public QDialog {
    Q_OBJECT
  public:
    explicit Tmainissuefrm(QWidget* parent = nullptr);
    ~Tmainissuefrm() override;

    // What the editor works on; set once the main window exists.
    void setContext(const quorvel::editors::IssueEditorContext& context);
    const quorvel::editors::IssueEditorContext& context() const { return context_; }

    QString subjectCaption() const;
    QString detailsCaption() const;

    quorvel::store::EditorMode mode() const { return mode_; }

    // ---- the steps of Add and Edit -----------------------------------------------
    // Add's and Edit's preparation; false when the editor is not to be shown.
    bool prepareAdd();
    bool prepareEdit();
    // The show step: list files, the value lists of the visible records, hints.
    void showStep();

    // ---- handlers ----------------------------------------------------------------
    void okClick();
    void statusChange();
    void browseAttachment();

    // Controls, top to bottom.
    quorvel::editors::ClickLabel* idlbl;
    QLineEdit* idfield;
    QLabel* productlbl;
    QComboBox* cb_product;
    QLabel* versionlbl;
    QComboBox* cb_version;
    QLabel* componentlbl;
    QComboBox* cb_component;
    QLabel* subjectlbl;
    QLineEdit* ed_subject;
    QLabel* detailslbl;
    QLineEdit* ed_details;
    QLabel* categorylbl;
    QComboBox* cb_category;
    QLabel* prioritylbl;
    QComboBox* cb_priority;
    QLabel* severitylbl;
    QComboBox* cb_severity;
    QLabel* reportedonlbl;
    quorvel::editors::DatePicker* dt_reportedon;
    QLabel* reportedbylbl;
    QComboBox* cb_reportedby;
    QLabel* assignedlbl;
    QComboBox* cb_assigned;
    QLabel* duelbl;
    quorvel::editors::DatePicker* dt_due;
    QLabel* startedlbl;
    quorvel::editors::DatePicker* dt_started;
    QLabel* finishedlbl;
    quorvel::editors::DatePicker* dt_finished;
    QLabel* availablelbl;
    QComboBox* cb_available;
    QLabel* attachmentlbl;
    QLineEdit* ed_attachment;
    QToolButton* SpeedButton11;
    QLabel* resultlbl;
    QComboBox* cb_result;
    QLabel* statuslbl;
    QComboBox* cb_status;
    QLabel* reminderlbl;
    quorvel::editors::DatePicker* dt_reminder;
    quorvel::editors::ReadOnlyCheckBox* ck_completed;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

    // The kept copies of priority.dat, severity.dat and result.dat.
    std::unique_ptr<quorvel::editors::KeptList> m_priority;
    std::unique_ptr<quorvel::editors::KeptList> m_severity;
    std::unique_ptr<quorvel::editors::KeptList> m_result;

  signals:
    // OK saved an issue of `product`; the main window's product list takes it
    // in when it lacks it.
    void productSaved(const QString& product);

  private:
    void buildControls();
    void connectControls();
    // Every input that feeds the record, in tab order.
    std::vector<QWidget*> recordInputs() const;
    void setRecordInputsEnabled(bool enabled);
    void startPreparing();
    bool mainTableOpen() const;
    QString fieldText(int field) const;
    void save();
    void writeFields(const quorvel::store::SaveMoment& moment);
    void setText(int field, const QString& text);

    quorvel::editors::IssueEditorContext context_;
    quorvel::store::EditorMode mode_ = quorvel::store::EditorMode::Add;
    // The record Edit loaded, so that OK writes to no other one.
    std::int64_t loadedRecord_ = -1;
    // Whether the loaded REPORTEDON held a date: a record without one keeps its
    // field unless the user picks a date.
    bool reportedOnHeld_ = true;
    // OK posted the record, and a later step failed: another OK goes on from
    // there instead of writing the record a second time.
    bool recordPosted_ = false;
    // Set while Add, Edit or the show step fill the boxes: what they set in
    // the status box is no status change.
    bool preparing_ = false;
};

namespace quorvel::editors {
using ::Tmainissuefrm;
}  // namespace quorvel::editors
