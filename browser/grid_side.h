#pragma once

#include "browser/issue_table_model.h"
#include "engine/table/dbf_table.h"
#include "widgets/failure_sink.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;

namespace quorvel::store {
class TextCodec;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::browser {

class GridCursorLink;

// The fields of an issue table that one side of the browser reads, by position.
struct GridSideFields {
    int subject = -1;
    int details = -1;
    int attachment = -1;
    RowColourFields colours;
};

// The controls of one side: the grid with its detail lines and path box, its
// buttons, its record position panel and its context menu.
struct GridSideControls {
    QTableView* grid = nullptr;
    QListWidget* details = nullptr;
    QLineEdit* location = nullptr;
    QLabel* position = nullptr;
    QAbstractButton* add = nullptr;
    QAbstractButton* edit = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* attach = nullptr;
    QAbstractButton* link = nullptr;
    QMenu* menu = nullptr;
    QAction* addEntry = nullptr;
    QAction* editEntry = nullptr;
    QAction* deleteEntry = nullptr;
    QAction* attachmentEntry = nullptr;
    QAction* setupEntry = nullptr;
    QAction* exportEntry = nullptr;
};

// One of the browser's two sides, main or sub: a table object, the grid's model
// and what shows the clicked record. The browser runs both sides through the
// same steps; what differs between them (the sub grid following the main
// click, the product list) stays with the browser.
class GridSide {
  public:
    using Command = std::function<void()>;

    // `codec` and `programFolder` belong to the browser and outlive the side.
    // A failure the grid's own signals meet goes to `report`.
    GridSide(const char* tableName, GridSideFields fields, GridSideControls controls,
             const store::TextCodec& codec, const QString& programFolder,
             widgets::FailureSink report, QObject* owner);
    ~GridSide();
    GridSide(const GridSide&) = delete;
    GridSide& operator=(const GridSide&) = delete;

    engine::TDbfNtxTable& table() { return table_; }
    const engine::TDbfNtxTable& table() const { return table_; }
    IssueTableModel& model() { return *model_; }
    const GridSideControls& controls() const { return controls_; }

    // The editor's Subject and Details labels, whose captions head the detail
    // lines; without them the lines read "Subject" and "Details".
    void setDetailCaptions(QLabel* subject, QLabel* details);
    // Heads the detail lines on show with the labels' captions as they are
    // now, after a change of language; the record they show stays.
    void recaptionDetails();
    // What a double click on the grid runs.
    void setEditCommand(Command edit) { edit_ = std::move(edit); }

    bool hasCurrentRecord() const;
    // A field of the current record as Unicode; empty without a current record.
    QString fieldText(int field) const;

    // After the table opened: Add on, Edit and Delete off, the path on show.
    void showOpened(const QString& path);
    // Refreshes and closes the table and empties what shows it: detail lines,
    // Add, Edit and Delete, position, the filter switch and the path. The
    // closing goes through to the end even when the refresh fails; that
    // failure is given back for the caller to raise once it has finished too.
    [[nodiscard]] std::exception_ptr close();

    // The record of a click: for the current record Edit and Delete on, its
    // position and detail lines, and the attach and link buttons from its
    // attachment. Without a current record (an empty grid) nothing is shown:
    // no detail lines and no position, Edit, Delete, Attach and Link off.
    // From then on the side shows that record (or the empty grid).
    void showRecord();
    // What the other side shows after a click that changed this side's records:
    // no detail lines, Edit, Delete, Attach and Link off, and no record shown.
    void forgetClickedRecord();
    // Whether the detail lines show a record, or the nothing of an empty grid:
    // not after the opening, the closing or forgetClickedRecord.
    bool showsRecord() const { return shown_.has_value(); }
    // Whether what they show is the table's current record (or its absence).
    bool showsCurrentRecord() const { return shown_ == currentRecord(); }
    // The current record's number; 0 without one or while closed.
    std::uint32_t currentRecord() const;
    // Whether the table is moving to the row the user made current in the
    // grid (a key, the wheel, a click), rather than by the program.
    bool movingToUsersRow() const;
    // Sets the context menu's entries from the table's state; gives whether it
    // opens on a current record.
    bool prepareMenu();
    void enableRecordButtons();
    void openAttachment(widgets::DesktopServices& services);
    void openLink(widgets::DesktopServices& services);
    void doubleClick();

  private:
    QString recordPosition();

    const store::TextCodec& codec_;
    const QString& programFolder_;
    GridSideFields fields_;
    GridSideControls controls_;
    engine::TDbfNtxTable table_;
    std::unique_ptr<IssueTableModel> model_;
    GridCursorLink* link_ = nullptr;
    QPointer<QLabel> subjectCaption_;
    QPointer<QLabel> detailsCaption_;
    Command edit_;
    // The record the detail lines show, 0 for an empty grid's nothing; none
    // before the first showRecord after an opening or forgetClickedRecord.
    std::optional<std::uint32_t> shown_;
};

}  // namespace quorvel::browser
