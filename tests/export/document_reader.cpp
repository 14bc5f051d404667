/*
 * Reads exported documents back into rows of text so that tests can compare them with what was
 * exported: delimited text, HTML, RTF, fixed-width text, DIF, SYLK and BIFF5 workbooks. Each
 * reader parses the format on its own and reports broken structure as a test failure, mostly
 * carrying on so that the comparison still runs. Text stored as CP1252 is turned into UTF-8 by
 * fromCp1252. The workbook reader first takes the Book stream out of the compound file with
 * readCompoundStream, then walks its records.
 */
#include "tests/export/document_reader.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

namespace quorvel::exports::test {

namespace {

// Low byte first: 09 08 gives 0x0809. The casts keep bytes from 0x80 up from being sign-extended,
// and at() throws when a file is cut short instead of reading past its end.
unsigned u16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at)) | (static_cast<unsigned char>(s.at(at + 1)) << 8);
}
std::uint32_t u32(const std::string& s, std::size_t at) {
    return u16(s, at) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}

// Writes the code point as one to four UTF-8 bytes. U+00E9 takes the second branch: 0xC0 | 3 and
// 0x80 | 0x29 give C3 A9.
void appendCodePoint(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Converts in pieces of up to 4096 output bytes. A byte that has no meaning in CP1252 becomes a
// question mark, so bad input shows up in the comparison instead of stopping the reader.
std::string fromCp1252(const std::string& bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP1252");
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG just means the buffer is full, and the next round goes on with an empty one. After
        // another error iconv stays on the bad byte, so it must be stepped over by hand or the
        // loop would never end.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += '?';
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return out;
}

// Walks the text once with a single state, inside or outside quotes. Separators and line breaks
// count only outside, so a quoted field may hold both. A leading UTF-8 byte order mark is removed
// first and reported if the caller passed a pointer.
Rows readDelimited(const std::string& input, char separator, bool* hadByteOrderMark) {
    std::string text = input;
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    if (bom) {
        text.erase(0, 3);
    }
    if (hadByteOrderMark != nullptr) {
        *hadByteOrderMark = bom;
    }
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    // True when something was read since the last line break. It keeps a final row that has no
    // line break, and prevents an extra empty row when there is one.
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"') {
                // Inside quotes a doubled quote stands for one: "a""b" reads as a"b. Skipping the
                // second keeps it from closing the field.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            // A quote opens a quoted field only at its start; in ab"c it is ordinary text.
            quoted = true;
        } else if (c == separator) {
            row.push_back(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            // CR LF is taken as one break; without this step the LF would add an empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "a quoted field runs to the end";
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Reads the first table, up to the first closing table tag. Tags move the row and cell pointers,
// and text goes into the current cell. Cells come back with entities decoded and br turned into a
// line feed.
Rows readHtmlTable(const std::string& html) {
    Rows rows;
    const std::size_t start = html.find("<table");
    const std::size_t end = html.find("</table>");
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no table";
        return rows;
    }
    // Both point into vectors that grow. They are set again straight after each emplace_back,
    // because growing may move the elements.
    std::vector<std::string>* row = nullptr;
    std::string* cell = nullptr;
    std::size_t i = start;
    while (i < end) {
        if (html[i] == '<') {
            const std::size_t close = html.find('>', i);
            const std::string tag = html.substr(i + 1, close - i - 1);
            // Cutting at the first blank drops attributes, so a td with a class still counts as
            // td.
            const std::string name = tag.substr(0, tag.find(' '));
            if (name == "tr") {
                rows.emplace_back();
                row = &rows.back();
            } else if ((name == "td" || name == "th") && row != nullptr) {
                row->emplace_back();
                cell = &row->back();
            } else if (name == "/td" || name == "/th") {
                cell = nullptr;
            } else if (name == "br" && cell != nullptr) {
                *cell += '\n';
            }
            i = close + 1;
            continue;
        }
        if (html[i] == '&') {
            const std::size_t semicolon = html.find(';', i);
            const std::string entity = html.substr(i + 1, semicolon - i - 1);
            std::string decoded;
            if (entity == "amp") {
                decoded = "&";
            } else if (entity == "lt") {
                decoded = "<";
            } else if (entity == "gt") {
                decoded = ">";
            } else if (entity == "quot") {
                decoded = "\"";
            } else if (entity == "nbsp") {
                // Becomes a plain blank, so expected values need no special character.
                decoded = " ";
            } else if (!entity.empty() && entity[0] == '#') {
                // An x after the # selects base 16 and is skipped as well: #x41 and #65 both give
                // 65, the letter A.
                appendCodePoint(decoded, static_cast<std::uint32_t>(
                                             std::stoul(entity.substr(1 + (entity[1] == 'x')),
                                                        nullptr, entity[1] == 'x' ? 16 : 10)));
            } else {
                ADD_FAILURE() << "unknown entity " << entity;
            }
            if (cell != nullptr) {
                *cell += decoded;
            }
            i = semicolon + 1;
            continue;
        }
        if (cell != nullptr) {
            *cell += html[i];
        } else if (html[i] != '\n' && html[i] != ' ') {
            // Blanks and line feeds between tags are layout; other text there would be lost on the
            // page, so it fails the test.
            ADD_FAILURE() << "text outside a cell: " << html.substr(i, 20);
        }
        ++i;
    }
    return rows;
}

// Follows RTF groups and control words and collects the cells between trowd and row. Only the
// control words that matter for a table are acted on; the others are read over together with their
// number. Text outside a row is dropped.
Rows readRtfTable(const std::string& rtf) {
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    bool inRow = false;
    int depth = 0;
    int skipDepth = 0;  // inside a destination group that holds no text
    std::size_t i = 0;
    auto text = [&](const std::string& t) {
        if (inRow && skipDepth == 0) {
            cell += t;
        }
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            // Compared before the depth drops, so skipping ends with the group that began it. A
            // font table opened at depth 2 goes on being skipped when its inner groups at depth 3
            // close.
            if (skipDepth == depth) {
                skipDepth = 0;
            }
            --depth;
            ++i;
            continue;
        }
        // Raw line breaks in RTF source carry no text; a break inside a cell is written as the
        // line control word.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character";
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "raw character outside ASCII";
            text(std::string(1, c));
            ++i;
            continue;
        }
        ++i;
        const char next = rtf.at(i);
        if (next == '\\' || next == '{' || next == '}') {
            text(std::string(1, next));
            ++i;
            continue;
        }
        if (next == '\'') {
            // The two hex digits are one CP1252 byte: e9 becomes é in UTF-8. The step of 3 below
            // passes the apostrophe and both digits.
            text(fromCp1252(
                std::string(1, static_cast<char>(std::stoi(rtf.substr(i + 1, 2), nullptr, 16)))));
            i += 3;
            continue;
        }
        // A control word is letters, then an optional signed number, then at most one blank that
        // belongs to it: cellx1000 splits into cellx and 1000. A second blank would be text.
        std::size_t wordEnd = i;
        while (wordEnd < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[wordEnd]))) {
            ++wordEnd;
        }
        const std::string word = rtf.substr(i, wordEnd - i);
        std::size_t numberEnd = wordEnd;
        if (numberEnd < rtf.size() && rtf[numberEnd] == '-') {
            ++numberEnd;
        }
        while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))) {
            ++numberEnd;
        }
        const std::string number = rtf.substr(wordEnd, numberEnd - wordEnd);
        i = numberEnd;
        if (i < rtf.size() && rtf[i] == ' ') {
            ++i;
        }
        if (word == "fonttbl" || word == "colortbl") {
            skipDepth = depth;
        } else if (word == "trowd") {
            inRow = true;
            row.clear();
            cell.clear();
        } else if (word == "cell") {
            row.push_back(cell);
            cell.clear();
        } else if (word == "row") {
            rows.push_back(row);
            inRow = false;
        } else if (word == "line") {
            text("\n");
        } else if (word == "tab") {
            text("\t");
        } else if (word == "u") {
            int value = std::stoi(number);
            // RTF writes the unit as a signed 16-bit number, so values from 0x8000 up arrive
            // negative: -4064 + 65536 = 0xF020.
            std::uint32_t unit = value < 0 ? static_cast<std::uint32_t>(value + 0x10000)
                                           : static_cast<std::uint32_t>(value);
            if (unit >= 0xD800 && unit < 0xDC00) {
                // A surrogate pair: the low half follows as the next \u.
                ++i;  // the fallback character
                const std::size_t lowStart = rtf.find("\\u", i) + 2;
                std::size_t lowEnd = lowStart;
                while (rtf[lowEnd] == '-' ||
                       std::isdigit(static_cast<unsigned char>(rtf[lowEnd]))) {
                    ++lowEnd;
                }
                int low = std::stoi(rtf.substr(lowStart, lowEnd - lowStart));
                const std::uint32_t lowUnit = low < 0 ? static_cast<std::uint32_t>(low + 0x10000)
                                                      : static_cast<std::uint32_t>(low);
                // Each half gives ten bits. For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200
                // = 0x1F600. Moving to lowEnd leaves the second fallback character for the shared
                // step below.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (lowUnit - 0xDC00);
                i = lowEnd;
            }
            std::string utf8;
            appendCodePoint(utf8, unit);
            text(utf8);
            ++i;  // the fallback character after \uN
        }
    }
    EXPECT_EQ(depth, 0) << "unbalanced groups";
    return rows;
}

// Finds the rule of dashes, takes the column borders from it, and cuts the title row above and the
// data rows below at those borders. Reading stops at the first empty line after the rule.
Rows readFixedWidth(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    // Columns in characters, from the rule under the title row.
    std::size_t ruleLine = 0;
    while (ruleLine < lines.size() && (lines[ruleLine].empty() || lines[ruleLine].find_first_not_of(
                                                                      "- ") != std::string::npos)) {
        ++ruleLine;
    }
    // A rule on the first line is refused too, since the title row is read from the line before
    // it.
    if (ruleLine == 0 || ruleLine >= lines.size()) {
        ADD_FAILURE() << "no rule under a title row";
        return {};
    }
    std::vector<std::pair<std::size_t, std::size_t>> columns;
    const std::string& rule = lines[ruleLine];
    for (std::size_t i = 0; i < rule.size();) {
        // Each run of dashes is a column as a half-open range: "--- -----" gives 0 to 3 and 4 to
        // 9. The last run ends at the line's end, where find returns npos.
        const std::size_t end = std::min(rule.find(' ', i), rule.size());
        columns.emplace_back(i, end);
        i = end + 1;
    }
    auto split = [&](const std::string& line) {
        // Characters, not bytes, so accented letters keep their columns.
        std::vector<std::string> chars;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t length = 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with the byte before
            // them.
            while (i + length < line.size() &&
                   (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) {
                ++length;
            }
            chars.push_back(line.substr(i, length));
            i += length;
        }
        std::vector<std::string> row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string value;
            for (std::size_t k = columns[c].first; k < columns[c].second && k < chars.size(); ++k) {
                value += chars[k];
            }
            if (c + 1 < columns.size()) {
                // The place just after a column must be blank or beyond the line's end. The last
                // column has no neighbour and is not checked.
                EXPECT_TRUE(columns[c].second >= chars.size() || chars[columns[c].second] == " ")
                    << "a value runs into the next column: " << line;
            }
            row.push_back(trim(value));
        }
        return row;
    };
    Rows rows;
    rows.push_back(split(lines[ruleLine - 1]));
    for (std::size_t i = ruleLine + 1; i < lines.size() && !lines[i].empty(); ++i) {
        rows.push_back(split(lines[i]));
    }
    return rows;
}

// Splits the bytes at CR LF, skips the header, then reads the data as pairs of lines. Rows are
// returned at the EOD mark; running out of lines before it is a failure.
Rows readDif(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF";
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    // Removes the outer quotes and makes each doubled inner quote one, failing the test on a
    // single one.
    auto unquote = [](const std::string& value) {
        EXPECT_TRUE(value.size() >= 2 && value.front() == '"' && value.back() == '"') << value;
        std::string out;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            out += value[i];
            if (value[i] == '"') {
                EXPECT_EQ(value[i + 1], '"') << "an undoubled quote in " << value;
                ++i;
            }
        }
        return out;
    };
    std::size_t i = 0;
    // Header items are three lines each, so the search moves by three. The DATA item has three
    // lines as well, which the step after the loop passes.
    while (i < lines.size() && lines[i] != "DATA") {
        i += 3;
    }
    i += 3;
    Rows rows;
    while (i + 1 < lines.size()) {
        const std::string& kind = lines[i];
        const std::string& value = lines[i + 1];
        // The first line of a pair gives the kind: -1,0 is a mark that begins a row or ends the
        // data, 1,0 is text on the next line, and 0, carries a number in the line itself, so
        // 0,12.5 yields 12.5.
        if (kind == "-1,0") {
            if (value == "EOD") {
                return rows;
            }
            EXPECT_EQ(value, "BOT");
            rows.emplace_back();
        } else if (kind == "1,0") {
            rows.back().push_back(fromCp1252(unquote(value)));
        } else if (kind.rfind("0,", 0) == 0) {
            EXPECT_EQ(value, "V");
            rows.back().push_back(kind.substr(2));
        } else {
            ADD_FAILURE() << "unknown DIF entry " << kind;
        }
        i += 2;
    }
    ADD_FAILURE() << "no EOD";
    return rows;
}

// Reads C records into a sparse table, then fills it out to full rows. Record types other than C
// and E are passed over, and the E record must be there to end the file.
Rows readSylk(const std::string& text) {
    // Row first, then column, both counted from 1 as in the file. Ordered keys make the last entry
    // the highest row.
    std::map<std::size_t, std::map<std::size_t, std::string>> cells;
    std::size_t at = 0;
    std::size_t columns = 0;
    bool ended = false;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        // Fields split at single semicolons; ";;" is a semicolon.
        std::vector<std::string> fields(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == ';') {
                // C;Y1;X2;K"a;;b" splits into C, Y1, X2 and K"a;b", since the doubled semicolon
                // stays inside its field.
                if (i + 1 < line.size() && line[i + 1] == ';') {
                    fields.back() += ';';
                    ++i;
                } else {
                    fields.emplace_back();
                }
            } else {
                fields.back() += line[i];
            }
        }
        if (fields[0] == "E") {
            ended = true;
            break;
        }
        if (fields[0] != "C") {
            continue;
        }
        std::size_t y = 0;
        std::size_t x = 0;
        std::string value;
        for (std::size_t f = 1; f < fields.size(); ++f) {
            const std::string& field = fields[f];
            if (field[0] == 'Y') {
                y = std::stoul(field.substr(1));
            } else if (field[0] == 'X') {
                x = std::stoul(field.substr(1));
            } else if (field[0] == 'K') {
                value = field.substr(1);
                if (!value.empty() && value.front() == '"') {
                    EXPECT_EQ(value.back(), '"');
                    value = value.substr(1, value.size() - 2);
                }
            }
        }
        // Escape, blank and colon together stand for a line break within a cell; three characters
        // shrink to one.
        for (std::size_t p = value.find("\x1B :"); p != std::string::npos;
             p = value.find("\x1B :", p)) {
            value.replace(p, 3, "\n");
        }
        cells[y][x] = value;
        columns = std::max(columns, x);
    }
    EXPECT_TRUE(ended) << "no E record";
    Rows rows;
    const std::size_t lastRow = cells.empty() ? 0 : cells.rbegin()->first;
    // Indexing creates a missing row on the way, so a gap between rows comes back as a row of
    // empty strings, as wide as the others.
    for (std::size_t y = 1; y <= lastRow; ++y) {
        std::vector<std::string> row(columns);
        for (const auto& [x, value] : cells[y]) {
            row[x - 1] = value;
        }
        rows.push_back(row);
    }
    return rows;
}

// Follows the compound file from its header: the list of allocation sectors, the allocation table
// built from them, the directory chain, and at last the named stream. Small streams are taken from
// the root entry's mini stream. A missing stream gives a failure and an empty string.
std::string readCompoundStream(const std::string& file, const std::u16string& name) {
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    if (file.size() < 512 || file.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0) {
        ADD_FAILURE() << "not a compound document";
        return {};
    }
    // Version 3, sectors of 2^9 = 512 bytes and mini sectors of 2^6 = 64 bytes; the offsets below
    // are fixed to these sizes.
    EXPECT_EQ(u16(file, 26), 3u);
    EXPECT_EQ(u16(file, 30), 9u);
    EXPECT_EQ(u16(file, 32), 6u);
    EXPECT_EQ(file.size() % 512, 0u) << "the file ends inside a sector";
    const std::uint32_t fatSectors = u32(file, 44);
    const std::uint32_t firstDirectory = u32(file, 48);
    const std::uint32_t cutoff = u32(file, 56);
    const std::uint32_t firstMiniFat = u32(file, 60);
    std::uint32_t difat = u32(file, 68);
    // The header takes the first 512 bytes, so sector 0 begins at 512 and sector 1 at 1024.
    auto sector = [&](std::uint32_t s) { return file.substr(512 + std::size_t{s} * 512, 512); };
    std::vector<std::uint32_t> fatList;
    // The header lists up to 109 allocation sectors from byte 76, which fills it exactly: 76 + 4 *
    // 109 = 512.
    for (std::uint32_t i = 0; i < 109 && fatList.size() < fatSectors; ++i) {
        fatList.push_back(u32(file, 76 + 4 * i));
    }
    // Longer lists go on in extra sectors, each with 127 entries and the number of the next such
    // sector in its last four bytes, at 508. An 8 MiB stream needs this: its 16384 sectors alone
    // take 128 allocation sectors.
    while (fatList.size() < fatSectors && difat != kEndOfChain) {
        const std::string d = sector(difat);
        for (int i = 0; i < 127 && fatList.size() < fatSectors; ++i) {
            fatList.push_back(u32(d, 4 * static_cast<std::size_t>(i)));
        }
        difat = u32(d, 508);
    }
    EXPECT_EQ(fatList.size(), fatSectors);
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatList) {
        EXPECT_LT(512 + std::size_t{s} * 512, file.size());
        const std::string block = sector(s);
        for (int i = 0; i < 128; ++i) {
            fat.push_back(u32(block, 4 * static_cast<std::size_t>(i)));
        }
    }
    for (std::uint32_t s : fatList) {
        EXPECT_EQ(fat.at(s), 0xFFFFFFFDu) << "an allocation sector not marked as one";
    }
    // Joins the sectors of a chain, where the table entry of each sector names the next. The
    // result is a whole number of sectors, so callers cut it to the real size.
    auto chain = [&](std::uint32_t start) {
        std::string bytes;
        std::size_t steps = 0;
        for (std::uint32_t s = start; s != kEndOfChain; s = fat.at(s)) {
            bytes += sector(s);
            // A sound chain visits a sector at most once, so more steps than table entries means
            // it runs in a circle.
            if (++steps > fat.size()) {
                ADD_FAILURE() << "a looping chain";
                break;
            }
        }
        return bytes;
    };
    const std::string directory = chain(firstDirectory);
    std::string rootStream;
    for (std::size_t e = 0; e + 128 <= directory.size(); e += 128) {
        const std::size_t nameBytes = u16(directory, e + 64);
        std::u16string entryName;
        // The stored length counts bytes and includes the two of the terminator, which the bound
        // leaves out: Book has length 10 and gives four characters.
        for (std::size_t k = 0; k + 2 < nameBytes; k += 2) {
            entryName += static_cast<char16_t>(u16(directory, e + k));
        }
        const int type = directory[e + 66];
        const std::uint32_t start = u32(directory, e + 116);
        const std::uint32_t size = u32(directory, e + 120);
        // Type 5 is the root, whose chain holds the mini stream. It has to come before the stream
        // entries in the directory, as the branch below uses rootStream at once.
        if (type == 5) {
            rootStream = chain(start);
        }
        if (type == 2 && entryName == name) {
            // The cut-off comes from the header. From that size up a stream has its own sectors;
            // below it, the start is a mini sector number with a separate table.
            if (size >= cutoff) {
                return chain(start).substr(0, size);
            }
            std::vector<std::uint32_t> miniFat;
            const std::string miniFatBytes = chain(firstMiniFat);
            for (std::size_t k = 0; k + 4 <= miniFatBytes.size(); k += 4) {
                miniFat.push_back(u32(miniFatBytes, k));
            }
            std::string bytes;
            for (std::uint32_t s = start; s != kEndOfChain; s = miniFat.at(s)) {
                bytes += rootStream.substr(std::size_t{s} * 64, 64);
            }
            return bytes.substr(0, size);
        }
    }
    ADD_FAILURE() << "no such stream";
    return {};
}

// Reads the workbook records up to their end mark for sheet offsets, formats and code page, then
// jumps to each sheet and turns its cells into text. Dates and numbers come back formatted, so
// tests compare strings throughout.
std::vector<Sheet> readWorkbook(const std::string& file) {
    const std::string book = readCompoundStream(file, u"Book");
    struct Record {
        unsigned id;
        std::string data;
    };
    // A record is a two-byte id, a two-byte length and the data. The position moves past all
    // three, so repeated calls walk the stream.
    auto recordAt = [&](std::size_t& at) {
        Record r{u16(book, at), book.substr(at + 4, u16(book, at + 2))};
        EXPECT_LE(r.data.size(), 2080u) << "a record longer than BIFF5 allows";
        at += 4 + r.data.size();
        return r;
    };
    std::size_t at = 0;
    Record bof = recordAt(at);
    EXPECT_EQ(bof.id, 0x0809u);
    EXPECT_EQ(u16(bof.data, 0), 0x0500u) << "not BIFF5";
    EXPECT_EQ(u16(bof.data, 2), 0x0005u);
    std::vector<std::pair<std::uint32_t, std::string>> sheets;
    std::vector<unsigned> xfFormats;
    std::map<unsigned, std::string> formats;
    unsigned codePage = 0;
    for (;;) {
        Record r = recordAt(at);
        if (r.id == 0x000A) {
            break;
        }
        if (r.id == 0x0085) {
            // The stream offset of the sheet takes four bytes and two bytes of flags follow, so
            // the name's length is at 6 and its text at 7.
            sheets.emplace_back(u32(r.data, 0),
                                r.data.substr(7, static_cast<unsigned char>(r.data[6])));
        } else if (r.id == 0x00E0) {
            // Cells refer to these records by their order, so each one must be kept, whatever its
            // format.
            xfFormats.push_back(u16(r.data, 2));
        } else if (r.id == 0x041E) {
            formats[u16(r.data, 0)] = r.data.substr(3, static_cast<unsigned char>(r.data[2]));
        } else if (r.id == 0x0042) {
            codePage = u16(r.data, 0);
        }
    }
    EXPECT_EQ(codePage, 1252u);
    std::vector<Sheet> result;
    for (const auto& [offset, name] : sheets) {
        Sheet sheet;
        sheet.name = name;
        std::size_t p = offset;
        Record sheetBof = recordAt(p);
        EXPECT_EQ(sheetBof.id, 0x0809u) << "a sheet offset that is no BOF";
        EXPECT_EQ(u16(sheetBof.data, 2), 0x0010u);
        std::map<unsigned, std::map<unsigned, std::string>> cells;
        unsigned columns = 0;
        for (;;) {
            Record r = recordAt(p);
            if (r.id == 0x000A) {
                break;
            }
            if (r.id == 0x0200) {
                // Holds the last used row plus one, and the field at 6 does the same for columns.
                // The column count sets the width of the rows below, so a cell beyond it makes
                // at() throw.
                sheet.dimensionRows = u16(r.data, 2);
                columns = u16(r.data, 6);
                continue;
            }
            // Text, number and blank cells; a blank one keeps its empty value but still counts as
            // written.
            if (r.id != 0x0204 && r.id != 0x0203 && r.id != 0x0201) {
                continue;
            }
            const unsigned row = u16(r.data, 0);
            const unsigned column = u16(r.data, 2);
            const unsigned xf = u16(r.data, 4);
            std::string value;
            if (r.id == 0x0204) {
                value = fromCp1252(r.data.substr(8, u16(r.data, 6)));
                EXPECT_EQ(r.data.size(), 8u + u16(r.data, 6));
            } else if (r.id == 0x0203) {
                double number = 0;
                std::memcpy(&number, r.data.data() + 6, 8);
                const auto format = formats.find(xfFormats.at(xf));
                // A number is stored the same way whether or not it is a date, so the cell's
                // format text decides.
                if (format != formats.end() && format->second.find("yyyy") != std::string::npos) {
                    // Serial days from 30 December 1899.
                    long days = static_cast<long>(number);
                    std::tm base{};
                    base.tm_year = -1;
                    base.tm_mon = 11;
                    // Adding the days to 30 December and letting timegm normalise the fields gives
                    // the calendar date: 40178 becomes 2009.12.31. with the closing dot.
                    base.tm_mday = 30 + static_cast<int>(days);
                    base.tm_hour = 12;
                    timegm(&base);
                    char text[48];
                    std::snprintf(text, sizeof text, "%04d.%02d.%02d.", base.tm_year + 1900,
                                  base.tm_mon + 1, base.tm_mday);
                    value = text;
                } else {
                    char text[32];
                    std::snprintf(text, sizeof text, "%.15g", number);
                    value = text;
                }
            }
            EXPECT_TRUE(cells[row].emplace(column, value).second) << "a cell written twice";
        }
        if (!cells.empty()) {
            // Rows count from 0 here, so the highest one must stay below the stated number.
            EXPECT_LT(cells.rbegin()->first, sheet.dimensionRows);
        }
        // Rows come in ascending order, and one without any cell record is left out, so an index
        // in sheet.rows can be lower than the row number in the file.
        for (const auto& [row, values] : cells) {
            std::vector<std::string> line(columns);
            for (const auto& [column, value] : values) {
                line.at(column) = value;
            }
            sheet.rows.push_back(line);
        }
        result.push_back(sheet);
    }
    return result;
}

}  // namespace quorvel::exports::test
