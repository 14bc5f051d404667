#include "browser/grid_side.h"

#include "browser/grid_cursor_link.h"
#include "browser/table_filter.h"
#include "store/attachment.h"
#include "store/text_codec.h"
#include "widgets/desktop_services.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace quorvel::browser {

namespace {

// A null button is passed over. The menu entries, grid, detail list, path box and position label
// are used without such a test, so those must be given.
void setEnabled(QAbstractButton* button, bool enabled) {
    if (button != nullptr) {
        button->setEnabled(enabled);
    }
}

// Where a detail line keeps the field's text it shows after its caption.
constexpr int kDetailValueRole = Qt::UserRole;

// The label is read at each call, so a changed caption shows at the next click. A label that was
// destroyed reads as null through its QPointer and gives the fixed text.
QString captionOf(const QLabel* label, const char* untranslated) {
    return label != nullptr ? label->text() : QString::fromLatin1(untranslated);
}

}  // namespace

GridSide::GridSide(const char* tableName, GridSideFields fields, GridSideControls controls,
                   const store::TextCodec& codec, const QString& programFolder,
                   widgets::FailureSink report, QObject* owner)
    : codec_(codec),
      programFolder_(programFolder),
      fields_(fields),
      controls_(controls),
      table_(tableName) {
    model_ = std::make_unique<IssueTableModel>(table_, codec_, fields_.colours);
    link_ = new GridCursorLink(*controls_.grid, *model_, std::move(report), owner);
}

// This body runs before the members are destroyed, so model_ still exists when the grid lets go of
// it. The grid is held by a plain pointer and must still be alive here.
GridSide::~GridSide() {
    // The grid may outlive the model.
    controls_.grid->setModel(nullptr);
}

void GridSide::setDetailCaptions(QLabel* subject, QLabel* details) {
    subjectCaption_ = subject;
    detailsCaption_ = details;
}

bool GridSide::hasCurrentRecord() const {
    // A record the grid's narrowing hides is not the grid's current one.
    return table_.Active() && table_.RecNo() > 0 &&
           (model_->narrowing() == nullptr || model_->currentRow() >= 0);
}

QString GridSide::fieldText(int field) const {
    if (!hasCurrentRecord()) {
        return QString();
    }
    return codec_.decode(table_.GetEditText(field));
}

QString GridSide::recordPosition() {
    // Record 3 of a table that counts 120 reads "3 / 120".
    return QStringLiteral("%1 / %2").arg(table_.RecNo()).arg(table_.RecordCount());
}

void GridSide::showOpened(const QString& path) {
    setEnabled(controls_.add, true);
    setEnabled(controls_.edit, false);
    setEnabled(controls_.remove, false);
    controls_.location->setText(path);
}

std::exception_ptr GridSide::close() {
    if (!table_.Active()) {
        return nullptr;
    }
    // A refresh that fails must not keep the old table open, nor its details
    // on show: the table closes and the controls empty before the failure
    // goes on.
    std::exception_ptr refreshFailure;
    {
        // The grid is emptied by the closing: re-reading its rows for the
        // refresh first would be a whole pass over the file for nothing.
        ControlsDisabled quiet(table_);
        try {
            table_.Refresh();
        } catch (...) {
            refreshFailure = std::current_exception();
        }
        table_.Close();
        try {
            quiet.resume();
        } catch (...) {
            if (!refreshFailure) {
                refreshFailure = std::current_exception();
            }
        }
    }
    controls_.details->clear();
    setEnabled(controls_.add, false);
    setEnabled(controls_.edit, false);
    setEnabled(controls_.remove, false);
    controls_.position->clear();
    switchFilterOff(table_);
    controls_.location->clear();
    shown_.reset();
    return refreshFailure;
}

std::uint32_t GridSide::currentRecord() const {
    return hasCurrentRecord() ? static_cast<std::uint32_t>(table_.RecNo()) : 0;
}

bool GridSide::movingToUsersRow() const {
    return link_->movingTableToView();
}

void GridSide::showRecord() {
    const std::uint32_t record = currentRecord();
    if (record == 0) {
        forgetClickedRecord();
        controls_.position->clear();
        shown_ = 0;
        return;
    }
    // Read before anything changes: a field that cannot be read leaves the
    // last record on show whole, not half replaced.
    const QString subject = fieldText(fields_.subject);
    const QString details = fieldText(fields_.details);
    const QString attachment = fieldText(fields_.attachment);
    enableRecordButtons();
    controls_.position->setText(recordPosition());
    controls_.details->clear();
    controls_.details->addItem(QString());
    controls_.details->addItem(QString());
    // The values stay with their lines, which are headed anew when the
    // captions change.
    controls_.details->item(0)->setData(kDetailValueRole, subject);
    controls_.details->item(1)->setData(kDetailValueRole, details);
    recaptionDetails();
    const bool hasAttachment = !attachment.isEmpty();
    setEnabled(controls_.attach,
               hasAttachment && store::attachmentFileExists(programFolder_, attachment));
    setEnabled(controls_.link, hasAttachment && store::isWebLink(attachment));
    shown_ = record;
}

void GridSide::recaptionDetails() {
    if (controls_.details->count() != 2) {
        return;
    }
    const auto head = [this](int line, const QLabel* caption, const char* untranslated) {
        QListWidgetItem* item = controls_.details->item(line);
        item->setText(captionOf(caption, untranslated) + QStringLiteral(": ") +
                      item->data(kDetailValueRole).toString());
    };
    head(0, subjectCaption_, "Subject");
    head(1, detailsCaption_, "Details");
}

void GridSide::forgetClickedRecord() {
    controls_.details->clear();
    setEnabled(controls_.edit, false);
    setEnabled(controls_.remove, false);
    setEnabled(controls_.attach, false);
    setEnabled(controls_.link, false);
    shown_.reset();
}

bool GridSide::prepareMenu() {
    const bool open = table_.Active();
    const bool current = hasCurrentRecord();
    // The file is looked up only when there is a current record.
    const bool attachment =
        current && store::attachmentFileExists(programFolder_, fieldText(fields_.attachment));
    controls_.addEntry->setEnabled(open);
    controls_.editEntry->setEnabled(open && current);
    controls_.deleteEntry->setEnabled(open && current);
    controls_.attachmentEntry->setEnabled(open && current && attachment);
    controls_.setupEntry->setEnabled(open);
    controls_.exportEntry->setEnabled(open && current);
    return current;
}

void GridSide::enableRecordButtons() {
    setEnabled(controls_.edit, true);
    setEnabled(controls_.remove, true);
}

void GridSide::openAttachment(widgets::DesktopServices& services) {
    const QString value = fieldText(fields_.attachment);
    // Tested again at each use: the file may have gone since the click.
    if (store::attachmentFileExists(programFolder_, value)) {
        services.openFile(store::attachmentFilePath(programFolder_, value));
    }
}

void GridSide::openLink(widgets::DesktopServices& services) {
    if (!hasCurrentRecord()) {
        return;
    }
    // The button may still be enabled from a record clicked earlier: only a web
    // link goes to the desktop as one, never a file name or another scheme.
    const QString value = fieldText(fields_.attachment);
    if (store::isWebLink(value)) {
        services.openUrl(value);
    }
}

void GridSide::doubleClick() {
    // An empty std::function throws when called, so a double click does nothing until
    // setEditCommand() has given a command.
    if (hasCurrentRecord() && edit_) {
        edit_();
    }
}

}  // namespace quorvel::browser
