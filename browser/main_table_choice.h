#pragma once

#include <QString>

class QWidget;

namespace quorvel::widgets {
class DesktopServices;
}

namespace quorvel::browser {

// The main table Open Database is to open.
struct ChosenMainTable {
    QString path;  // empty: nothing to open
    // The table was made just now, with the sub-issue table beside it.
    bool newDatabase = false;
};

// Open Database's dialog, starting in the program folder, and what is made of
// the name it gives:
// - a file that exists (its name in any letter case) is the main table;
// - Maindb.dbf (in any letter case) in a folder that exists but holds none is
//   offered as a new database there: Yes makes it (createIssueDatabase, so an
//   existing Subdb.dbf is kept), No gives nothing to open. A folder that may
//   not be written fails at once, before the question;
// - any other name is refused with an information box that says why, and
//   the dialog shows again, in the folder the name lay in when that exists.
// Cancelling the dialog gives nothing to open. A failure to make the tables
// leaves the folder as it was.
ChosenMainTable chooseMainTable(QWidget& parent, const QString& programFolder,
                                widgets::DesktopServices& services);

}  // namespace quorvel::browser
