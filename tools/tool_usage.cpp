/*
 * Holds the tool's complete help screen as one string constant, so that changing the wording
 * touches no other code.
 */
#include "tools/tool_usage.h"

namespace quorvel::tools {

// The adjacent literals join into one string, so each line must carry its own "\n" or it runs into
// the next. A const at namespace scope is private to its source file by default; the extern
// declaration in the included header is what makes this one visible to other files, so the include
// has to stay. Commands, defaults and exit codes are plain text here, derived from nothing, and
// have to be edited by hand when the tool's behaviour changes.
const char kToolUsage[] =
    "Usage: quorvel-dbf COMMAND ARGUMENTS [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  info TABLE                       the header and fields as one JSON object\n"
    "  list TABLE [--filter TEXT] [--all]\n"
    "                                   one JSON object per visible record\n"
    "  count TABLE [--filter TEXT] [--all]\n"
    "                                   the number of visible records\n"
    "  create TABLE --schema main|sub|status\n"
    "  create TABLE --field NAME:TYPE:LEN[:DEC] ...\n"
    "                                   a new empty table; never replaces a file\n"
    "  append TABLE [NAME=VALUE ...]    a new record; prints its number\n"
    "  set TABLE RECNO NAME=VALUE ...   changes fields of a record\n"
    "  delete TABLE RECNO               marks a record deleted\n"
    "  new-database FOLDER              empty Maindb.dbf and Subdb.dbf in FOLDER\n"
    "  export TABLE --format FORMAT --output FILE [--filter TEXT]\n"
    "                                   a document of the visible records; FORMAT\n"
    "                                   is html, doc, xls, txt, rtf, csv, tab, dif\n"
    "                                   or slk; FILE is replaced only when complete\n"
    "\n"
    "Options:\n"
    "  --filter TEXT     only records for which the filter expression is true\n"
    "  --all             deleted records too\n"
    "  --codepage NAME   the tables' code page (an iconv name; default CP1252)\n"
    "  --name NAME       the table's name in messages (default: the file's base name\n"
    "                    in lower case)\n"
    "  --help            this text\n"
    "\n"
    "Dates are written YYYY-MM-DD; an empty value empties a field.\n"
    "Exit status: 0 done, 1 failed (the reason on standard error), 2 usage error.\n";

}  // namespace quorvel::tools
