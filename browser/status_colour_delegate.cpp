#include "browser/status_colour_delegate.h"

#include "browser/issue_table_model.h"
#include "browser/row_colours.h"
#include "widgets/desktop_services.h"

#include <QPainter>

namespace quorvel::browser {

StatusColourDelegate::StatusColourDelegate(const store::SettingsFile& settings,
                                           const widgets::DesktopServices& services,
                                           QObject* parent)
    : QStyledItemDelegate(parent), settings_(settings), services_(services) {}

void StatusColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QString status = index.data(IssueTableModel::StatusTextRole).toString();
    const QDate reminder = index.data(IssueTableModel::ReminderDateRole).toDate();
    const auto colours =
        rowColours(status, reminder, services_.now().date(), settings_, option.palette);
    if (!colours) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem coloured = option;
    // Loads text and look from the model, including the background brush, so the row's own colours
    // have to be set after it.
    initStyleOption(&coloured, index);
    coloured.state &= ~QStyle::State_Selected;
    coloured.backgroundBrush = colours->background;
    // The style picks the group by whether the window is active and the cell enabled; setting all
    // three keeps the text colour the same in each state.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        coloured.palette.setColor(group, QPalette::Text, colours->text);
        coloured.palette.setColor(group, QPalette::HighlightedText, colours->text);
    }
    // Covers the whole cell first, whatever part of it the style paints.
    painter->fillRect(option.rect, colours->background);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) {
        style->drawControl(QStyle::CE_ItemViewItem, &coloured, painter, widget);
    } else {
        // Without a widget there is no style to ask, so the base class chooses one.
        QStyledItemDelegate::paint(painter, coloured, index);
    }
}

}  // namespace quorvel::browser
