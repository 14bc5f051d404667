#pragma once

#include <QStyledItemDelegate>

namespace quorvel::store {
class SettingsFile;
}
namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::browser {

// Paints each cell of an issue grid in its row's colours (see rowColours): the
// status colour, or red once the reminder has come, with black or white text
// by the background's grey level. A coloured row shows no selection highlight,
// so its colour stays readable. Rows without colours keep the grid's look.
class StatusColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    StatusColourDelegate(const store::SettingsFile& settings,
                         const widgets::DesktopServices& services, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    const store::SettingsFile& settings_;
    const widgets::DesktopServices& services_;
};

}  // namespace quorvel::browser
