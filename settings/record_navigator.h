#pragma once

#include "widgets/failure_sink.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::settings {

class StatusTableModel;

// A record navigator over the table of a status table model: buttons to go to
// the first, previous, next and last record, to insert, delete and edit a
// record, to post or cancel the pending edit, and to re-read the table.
// Deleting asks "Delete record?" first. Each button is enabled only where its
// command can do something; a command that fails is reported and leaves the
// navigator usable.
class RecordNavigator : public QWidget {
    Q_OBJECT
  public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = Refresh + 1;

    RecordNavigator(StatusTableModel& model, widgets::DesktopServices& services,
                    widgets::FailureSink onFailure, QWidget* parent = nullptr);

    QToolButton* button(Button which) const { return buttons_[which]; }
    // Carries out the button's command, as a click does.
    void run(Button which);
    // Enables the buttons for the table's present state and position.
    void updateButtons();

  private:
    void execute(Button which);

    StatusTableModel& model_;
    widgets::DesktopServices& services_;
    widgets::FailureSink onFailure_;
    std::array<QToolButton*, kButtonCount> buttons_{};
};

}  // namespace quorvel::settings
