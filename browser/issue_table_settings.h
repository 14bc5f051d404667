#pragma once

#include <QLocale>
#include <QString>

#include <string>

namespace quorvel::engine {
class TDbfTable;
}

namespace quorvel::browser {

// Gives a table object the settings every issue and status table is opened
// with and the user's short date format: engine::configureProgramTable, the
// one place those settings are written down.
void configureIssueTable(engine::TDbfTable& table, const std::string& shortDateFormat);

// Opens the table shared with other users (read and write, deny none) or, by
// default, exclusively (the program's AccessMode 18). Taken at the next Open.
void setTableSharing(engine::TDbfTable& table, bool shared);

// The engine's date pattern (d, dd, M, MM, yyyy and literal separators) for a
// Qt date format. The year is always four digits, so date text never loses the
// century; names of days and months, which the engine cannot read back, become
// numbers.
std::string engineShortDateFormat(const QString& qtDateFormat);

// The short date format of the user's locale, as the engine's pattern.
std::string systemShortDateFormat(const QLocale& locale = QLocale::system());

}  // namespace quorvel::browser
