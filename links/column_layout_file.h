#pragma once

#include "links/column_layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvel::links {

// The column layout files "maingrd.dat" and "subgrd.dat" of the program folder:
// UTF-8 text in the INI form, written and read only by this program. A [Layout]
// section gives the format and the number of columns; a [Column1], [Column2] ...
// section per shown column, in the order shown, gives its field and look:
//
//   [Layout]
//   Format=1
//   Columns=1
//
//   [Column1]
//   Field=SUBJECT
//   Caption=Subject
//   TitleAlignment=left
//   TitleColor=clNone
//   TitleFont=
//   TitleFontSize=0
//   TitleFontStyle=bold
//   TitleFontColor=clNone
//   CellAlignment=left
//   CellColor=$00FFFFCF
//   CellFont=DejaVu Sans
//   CellFontSize=9
//   CellFontStyle=
//   CellFontColor=clNavy
//   Width=120
//
// Colours are colour texts as in the settings file, font styles the words
// "bold", "italic", "underline" and "strikeout", widths in pixels. Keys other
// than Field may be left out and take the grid's own look.

inline constexpr char kMainLayoutFile[] = "maingrd.dat";
inline constexpr char kSubLayoutFile[] = "subgrd.dat";

// The file's text for a layout. Line breaks inside a caption are written as
// blanks, so a caption never adds a line or a key to the file.
QByteArray layoutFileText(const ColumnLayout& layout);

// The layout a file's text holds. Anything but the form written above (another
// format, an unknown section or key, a value that does not read, a field named
// twice, no column at all) is a broken file: throws quorvel::Exception with a
// message that says where and why, as in "line 7: unknown key \"Colour\"".
ColumnLayout parseLayoutFileText(const QByteArray& text);

// Reads and parses the file. Only a regular file of at most 1 MB, far more
// than any layout takes, is read (store/bounded_file.h): anything else there,
// a file that is gone or one that cannot be read throws store::RefusedSmallFile
// naming the path; a broken text throws as parseLayoutFileText does.
ColumnLayout readLayoutFile(const QString& path);

// Replaces the file atomically; throws quorvel::Exception("Unable to write to
// <path>") and keeps the old file when the folder refuses the write.
void writeLayoutFile(const QString& path, const ColumnLayout& layout);

// Throws quorvel::Exception naming the table's file and the first field of the
// layout that is not one of the table's fields (compared without regard to
// letter case), as in "Maindb.dbf has no field NOSUCH".
void checkLayoutFields(const ColumnLayout& layout, const QStringList& tableFields,
                       const QString& tableFile);

}  // namespace quorvel::links
