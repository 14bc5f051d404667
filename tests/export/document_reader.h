#pragma once

// Readers of the exported formats, written for the tests from the formats'
// public descriptions and independent of the writers: each gives the table of
// a document as rows of UTF-8 cell texts, the title row first.

#include <string>
#include <vector>

namespace quorvel::exports::test {

using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 fields; separator ',' or '\t'. A leading byte order mark is
// removed and reported.
Rows readDelimited(const std::string& text, char separator, bool* hadByteOrderMark = nullptr);
// The rows of the document's one table; <br> becomes a line break, tags are
// dropped and entities decoded.
Rows readHtmlTable(const std::string& html);
// The rows of the document's table: \cell and \row, \line and \tab, \u and \'.
Rows readRtfTable(const std::string& rtf);
// The title row and the records below the rule of dashes, cut at the
// columns the rule marks, blanks around a value removed.
Rows readFixedWidth(const std::string& text);
// DIF tuples of CP1252 text.
Rows readDif(const std::string& bytes);
// SYLK C records; rows and columns from Y and X.
Rows readSylk(const std::string& text);

// One sheet of a workbook.
struct Sheet {
    std::string name;
    std::size_t dimensionRows = 0;  // as the DIMENSIONS record gives it
    Rows rows;
};
// The sheets of a BIFF5 workbook in a compound document. Dates (numbers whose
// format shows a year) come as "yyyy.MM.dd.", other numbers in %.15g, labels
// as UTF-8 from the workbook's code page, blanks as "". Fails the test (and
// gives nothing) on a broken structure.
std::vector<Sheet> readWorkbook(const std::string& bytes);
// The stream of the name inside a compound document, followed through the
// allocation tables (or the mini stream).
std::string readCompoundStream(const std::string& file, const std::u16string& name);

std::string fromCp1252(const std::string& bytes);

}  // namespace quorvel::exports::test
