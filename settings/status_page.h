#pragma once

#include "store/text_codec.h"
#include "widgets/failure_sink.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QTableView;

namespace quorvel::browser {
class GridCursorLink;
}
namespace quorvel::engine {
class TDbfNtxTable;
}
namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::settings {

class RecordNavigator;
class StatusTableModel;

// The "Status" page of the settings dialog: the status table in a grid with
// its record navigator, and the grid's menu with the colour command and the
// CLOSED status command, which write at once. The page works on a table its
// owner holds; it shows it from open() until the owner closes it.
class StatusPage : public QWidget {
    Q_OBJECT
  public:
    // `report` tells the user of a failure of a command of the page.
    StatusPage(engine::TDbfNtxTable& table, store::SettingsFile& settings,
               widgets::DesktopServices& services, widgets::FailureSink report,
               QWidget* parent = nullptr);
    ~StatusPage() override;

    // The code page of the table's texts for the showing to come.
    void setCodec(const store::TextCodec& codec);
    // Opens the status table of the program folder on its first record; the
    // page stays empty when the folder has none.
    void openTable(const QString& programFolder);

    // Whether a colour text still being typed is no colour; if so the user
    // is told, and the cell keeps the focus to be mended or left with Escape.
    bool refusesTypedColour();

    // The statuses of the open table, for [Colors] and "status.dat", after
    // the cell being typed in is completed into the pending edit, whose write
    // may fail. Nothing when the table is not open.
    struct Statuses {
        QStringList names;  // every status with a name, in table order
        std::vector<std::pair<QString, QString>> colours;  // name, colour text
    };
    std::optional<Statuses> readStatuses();

    RecordNavigator* navigator() const { return navigator_; }
    QTableView* grid() const { return grid_; }
    QMenu* menu() const { return menu_; }
    QAction* colourCommand() const { return colourCommand_; }
    QAction* closedCommand() const { return closedCommand_; }

  private:
    void buildMenu();
    void updateMenu();
    void chooseColour();
    void makeClosed();
    void commitGridEditor();
    QString statusText(int field) const;

    engine::TDbfNtxTable& table_;
    store::SettingsFile& settings_;
    widgets::DesktopServices& services_;
    widgets::FailureSink report_;
    store::TextCodec codec_;
    std::unique_ptr<StatusTableModel> model_;
    RecordNavigator* navigator_ = nullptr;
    QTableView* grid_ = nullptr;
    browser::GridCursorLink* link_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* colourCommand_ = nullptr;
    QAction* closedCommand_ = nullptr;
};

}  // namespace quorvel::settings
