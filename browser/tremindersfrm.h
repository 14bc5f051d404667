#pragma once

#include "browser/due_reminders.h"
#include "store/text_codec.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace quorvel::browser {
class TextSizeMemo;
}

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

// The window "Reminders": the issues of the whole database whose reminder has
// come, oldest first, one row each. Enter or a double click on a row hands
// its issue to the jump (the main window then shows it); the check box keeps
// `[Settings] ShowReminders`, whether the window shows at start-up. It is not
// modal: it stays open beside the main window until it is closed (Close or
// Escape).
//
// The texts are the program's texts in the current language, set again at
// every filling and whenever its caption is set.
class Tremindersfrm : public QWidget {
    Q_OBJECT
    // The window's title. Setting it (as the translation of the main window
    // does at each change of language) sets every text of the window anew in
    // the current language.
    Q_PROPERTY(QString caption READ windowTitle WRITE setCaption)
  public:
    using Jump = std::function<void(const quorvel::browser::DueReminder&)>;

    // Column positions of the list.
    enum Column {
        IssueColumn,
        SubIssueColumn,
        ProductColumn,
        SubjectColumn,
        ReminderColumn,
        StatusColumn,
        ColumnCount
    };

    // `parent` is the main window, which the window stays in front of.
    Tremindersfrm(quorvel::store::SettingsFile& settings,
                  quorvel::widgets::DesktopServices& services, QWidget* parent = nullptr);
    ~Tremindersfrm() override;

    // Lists `reminders` (already in their order), their texts decoded with
    // `codec`; with none, the line that nothing is due shows above the empty
    // list. The check box reads the setting again. The first row becomes
    // current.
    void showReminders(std::vector<quorvel::browser::DueReminder> reminders,
                       const quorvel::store::TextCodec& codec);
    const std::vector<quorvel::browser::DueReminder>& reminders() const { return reminders_; }

    // What Enter or a double click on a row runs. A failure it raises is
    // shown in an error box.
    void setJump(Jump jump) { jump_ = std::move(jump); }

    // Shows the window in front, active, with the keyboard in the list.
    void bringForward();

    void setCaption(const QString& caption);

    QLabel* lbl_nothingdue;
    QTreeWidget* lv_reminders;
    QCheckBox* cb_showreminders;
    QPushButton* btn_close;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void translate();
    void jumpToRow(int row);
    void keepShowAtStartup();

    quorvel::store::SettingsFile& settings_;
    quorvel::widgets::DesktopServices& services_;
    std::vector<quorvel::browser::DueReminder> reminders_;
    Jump jump_;
    // The list's delegate, which sizes its columns to their texts.
    quorvel::browser::TextSizeMemo* sizeMemo_ = nullptr;
};

namespace quorvel::browser {
using ::Tremindersfrm;
}  // namespace quorvel::browser
