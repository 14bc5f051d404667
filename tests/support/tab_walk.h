#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvel::test {

// The controls a test expects Tab to stop at, each with the name it is listed
// by. A focus widget inside a listed control (an editable combo box's line
// edit) counts as that control.
class TabStops {
  public:
    TabStops& add(QWidget* control, const QString& name) {
        controls_.emplace_back(control, name);
        return *this;
    }

    QStringList names() const {
        QStringList listed;
        for (const auto& control : controls_) {
            listed << control.second;
        }
        return listed;
    }

    QString nameOf(QWidget* focus) const {
        for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
            for (const auto& [control, name] : controls_) {
                if (control == widget) {
                    return name;
                }
            }
        }
        return focus == nullptr
                   ? QStringLiteral("<no focus>")
                   : QStringLiteral("<unlisted %1 \"%2\">")
                         .arg(QLatin1String(focus->metaObject()->className()), focus->objectName());
    }

  private:
    std::vector<std::pair<QWidget*, QString>> controls_;
};

// Presses Tab (or Shift+Tab) on the focus widget, as the keyboard sends it,
// until the focus is back on the control it started on, and gives the controls
// it stopped at in order, the starting one at both ends. A control that takes
// several presses before it lets go (a date box steps through its day, month
// and year first) is listed once for each time the focus comes to it. Gives up
// after `limit` presses, so a chain that never comes round still ends.
inline QStringList walkTabChain(const TabStops& stops, bool forward, int limit = 300) {
    QStringList visited{stops.nameOf(QApplication::focusWidget())};
    for (int press = 0; press < limit; ++press) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            break;
        }
        if (forward) {
            QTest::keyClick(focus, Qt::Key_Tab);
        } else {
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        const QString now = stops.nameOf(QApplication::focusWidget());
        if (now != visited.last()) {
            visited << now;
            if (now == visited.first()) {
                break;
            }
        }
    }
    return visited;
}

// What walkTabChain gives for a window whose chain runs through `stops` in
// order from the first, forward or backward.
inline QStringList roundTrip(const TabStops& stops, bool forward) {
    QStringList names = stops.names();
    if (!forward) {
        std::reverse(names.begin(), names.end());
        // The walk starts on the first stop, and Shift+Tab goes to the last.
        names.prepend(names.takeLast());
    }
    names << names.first();
    return names;
}

}  // namespace quorvel::test
