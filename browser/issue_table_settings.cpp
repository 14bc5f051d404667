#include "browser/issue_table_settings.h"

#include "engine/table/dbf_table.h"
#include "engine/table/program_table_settings.h"

namespace quorvel::browser {

void configureIssueTable(engine::TDbfTable& table, const std::string& shortDateFormat) {
    engine::configureProgramTable(table, shortDateFormat);
}

void setTableSharing(engine::TDbfTable& table, bool shared) {
    table.SetAccessMode(shared ? engine::TAccessMode::kOpenReadWrite |
                                     engine::TAccessMode::kShareDenyNone
                               : engine::program_table::kAccessMode);
}

std::string engineShortDateFormat(const QString& qtDateFormat) {
    std::string pattern;
    const qsizetype n = qtDateFormat.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = qtDateFormat.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted literal text; '' inside stands for one quote.
            ++i;
            // Letters in quotes are copied, not read as date parts: "d 'de' M" gives "d de M". An
            // unclosed quote runs to the end.
            while (i < n) {
                if (qtDateFormat.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && qtDateFormat.at(i + 1) == QLatin1Char('\'')) {
                        pattern += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pattern += qtDateFormat.at(i).toLatin1();
                ++i;
            }
            continue;
        }
        // Equal characters are taken as one run, since its length picks the form: "dddd, d. MMMM
        // yy" becomes "dd, d. MM yyyy".
        qsizetype run = 1;
        while (i + run < n && qtDateFormat.at(i + run) == c) {
            ++run;
        }
        if (c == QLatin1Char('d')) {
            pattern += run == 1 ? "d" : "dd";
        } else if (c == QLatin1Char('M')) {
            pattern += run == 1 ? "M" : "MM";
        } else if (c == QLatin1Char('y')) {
            pattern += "yyyy";
        } else {
            const char latin = c.toLatin1();
            // A separator keeps its length; characters outside Latin-1 become spaces.
            pattern.append(static_cast<size_t>(run), latin != 0 ? latin : ' ');
        }
        i += run;
    }
    return pattern;
}

std::string systemShortDateFormat(const QLocale& locale) {
    return engineShortDateFormat(locale.dateFormat(QLocale::ShortFormat));
}

}  // namespace quorvel::browser
