#include "links/column_layout_file.h"

#include "engine/errors.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "store/latin.h"

#include <QSet>
#include <QStringDecoder>

#include <map>

namespace quorvel::links {

namespace {

using store::latin;

// layoutFileText writes this number and parseLayoutFileText accepts no other, so raising it makes
// existing layout files unreadable.
constexpr int kFormat = 1;
// A layout of a few dozen columns takes a few kilobytes; anything this large
// is not one, and is not read into memory.
constexpr qint64 kMaxFileSize = 1024 * 1024;
constexpr int kMaxColumns = 1000;
constexpr int kMaxWidth = 100000;
constexpr double kMaxPointSize = 1000;

// Section and key names are written exactly as spelled here but matched without regard to case. A
// column section's name gets its number appended, counted from 1.
constexpr char kLayoutSection[] = "Layout";
constexpr char kColumnSection[] = "Column";
constexpr char kFormatKey[] = "Format";
constexpr char kColumnsKey[] = "Columns";

// The keys of a column section, in the order they are written.
constexpr char kField[] = "Field";
constexpr char kCaption[] = "Caption";
constexpr char kTitleAlignment[] = "TitleAlignment";
constexpr char kTitleColor[] = "TitleColor";
constexpr char kTitleFont[] = "TitleFont";
constexpr char kCellAlignment[] = "CellAlignment";
constexpr char kCellColor[] = "CellColor";
constexpr char kCellFont[] = "CellFont";
constexpr char kWidth[] = "Width";
// Appended to kTitleFont or kCellFont to form the keys of one font, as in "TitleFontSize".
constexpr char kSizeSuffix[] = "Size";
constexpr char kStyleSuffix[] = "Style";
constexpr char kColorSuffix[] = "Color";

// The order must match the bool array in styleText and the pointer array in SectionReader::font;
// both pair their elements with these words by index.
const char* const kStyleWords[] = {"bold", "italic", "underline", "strikeout"};

// A line break inside a value would start a new line that splitSections takes for a key or a
// section. Each character is replaced on its own, so "A\r\nB" becomes "A", two blanks, "B".
QString oneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Bold and struck-out text gives "bold strikeout"; a plain font gives an empty string, which
// SectionReader::font reads back as no style.
QString styleText(const FontLook& font) {
    QStringList words;
    const bool styles[] = {font.bold, font.italic, font.underline, font.strikeOut};
    for (int i = 0; i < 4; ++i) {
        if (styles[i]) {
            words << latin(kStyleWords[i]);
        }
    }
    return words.join(u' ');
}

// Values need no escaping for "=", because splitSections cuts at the first one in the line.
void writeKey(QString& text, const char* key, const QString& value) {
    text += latin(key) + u'=' + oneLine(value) + u'\n';
}

void writeFont(QString& text, const char* key, const FontLook& font) {
    writeKey(text, key, font.family);
    // The byte array made by toLatin1 lives until the end of the full statement, so the pointer
    // stays valid during the call. Six significant digits keep fractions, so 10.5 is written
    // "10.5" and 9 is written "9".
    writeKey(text, (latin(key) + latin(kSizeSuffix)).toLatin1().constData(),
             QString::number(font.pointSize, 'g', 6));
    writeKey(text, (latin(key) + latin(kStyleSuffix)).toLatin1().constData(), styleText(font));
    writeKey(text, (latin(key) + latin(kColorSuffix)).toLatin1().constData(),
             store::textFromColour(font.colour));
}

// Being noreturn, it can end a branch of a function that must return a value, as the catch in
// SectionReader::colour does. The reason is inserted last, so a "%1" in text quoted from the file
// is not taken for a placeholder.
[[noreturn]] void broken(int line, const QString& reason) {
    throw Exception(QStringLiteral("line %1: %2").arg(line).arg(reason).toStdString());
}

// For faults that belong to the file as a whole and have no line to point at.
[[noreturn]] void brokenFile(const QString& reason) {
    throw Exception(reason.toStdString());
}

struct Entry {
    QString key;  // as written
    QString value;
    int line = 0;
};

// The line is that of the header and serves messages about the section as a whole, such as a
// missing field.
struct Section {
    QString name;
    int line = 0;
    // Keys in lower case, since keys match without regard to case.
    std::map<QString, Entry> entries;
};

// Checks structure only: section names, key names and values are judged later. Sections keep their
// order in the file, and two of the same name stay separate entries for the caller to refuse.
QList<Section> splitSections(const QString& text) {
    QList<Section> sections;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = lines.at(i);
        // Files with CRLF line ends leave a "\r" after the split. It is removed here because raw
        // hands out values untrimmed and would otherwise return it as part of a caption.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        // Used only to classify the line and to read a header; values are cut from the untrimmed
        // line so that their blanks survive.
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
            continue;
        }
        // Tested before the search for "=", so a line such as "[a=b]" is a header and not a key.
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                broken(number, QStringLiteral("a section header without \"]\""));
            }
            sections.append(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), number, {}});
            continue;
        }
        // Only the first "=" separates: "Caption=a=b" gives the key "Caption" and the value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            broken(number, QStringLiteral("neither a section, a key nor a comment"));
        }
        if (sections.isEmpty()) {
            broken(number, QStringLiteral("a key before the first section"));
        }
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty()) {
            broken(number, QStringLiteral("a value without a key"));
        }
        // emplace leaves an existing entry alone and reports it through added. As the map key is
        // in lower case, "Width" and "WIDTH" in one section count as the same key.
        auto [at, added] = sections.last().entries.emplace(
            key.toLower(), Entry{key, line.mid(equals + 1), number});
        if (!added) {
            broken(number, QStringLiteral("the key \"%1\" given twice").arg(key));
        }
    }
    return sections;
}

// Reads the keys of one section, each at most once, and refuses any other.
class SectionReader {
  public:
    // Keeps a reference, so the section must outlive the reader.
    explicit SectionReader(const Section& section) : section_(section) {}

    // The value as written, blanks included.
    std::optional<Entry> raw(const char* key) {
        const QString name = latin(key).toLower();
        // Noted even when the section lacks the key; refuseUnknownKeys later accepts just the
        // names asked for here.
        known_.insert(name);
        const auto at = section_.entries.find(name);
        if (at == section_.entries.end()) {
            return std::nullopt;
        }
        return at->second;
    }

    std::optional<Entry> value(const char* key) {
        std::optional<Entry> entry = raw(key);
        if (entry) {
            entry->value = entry->value.trimmed();
        }
        return entry;
    }

    // The fallback is returned unchecked, so a caller can pass a number outside the range, such as
    // -1, to recognise a missing key. A key that is present but empty is no number and throws.
    int integer(const char* key, int low, int high, int fallback) {
        const std::optional<Entry> entry = value(key);
        if (!entry) {
            return fallback;
        }
        bool ok = false;
        const int number = entry->value.toInt(&ok);
        if (!ok || number < low || number > high) {
            broken(entry->line, QStringLiteral("%1 is not a number from %2 to %3")
                                    .arg(latin(key))
                                    .arg(low)
                                    .arg(high));
        }
        return number;
    }

    // Call it after all reads of the section, since a key not yet asked for counts as unknown. The
    // map is sorted by name, so of several unknown keys the alphabetically first is reported, not
    // the one highest in the file.
    void refuseUnknownKeys() const {
        for (const auto& [name, entry] : section_.entries) {
            if (!known_.contains(name)) {
                broken(entry.line, QStringLiteral("unknown key \"%1\"").arg(entry.key));
            }
        }
    }

    ColumnAlignment alignment(const char* key) {
        const std::optional<Entry> entry = value(key);
        if (!entry) {
            return ColumnAlignment::Left;
        }
        const std::optional<ColumnAlignment> alignment = alignmentFromText(entry->value);
        if (!alignment) {
            broken(entry->line, QStringLiteral("%1 is not left, right or center").arg(latin(key)));
        }
        return *alignment;
    }

    store::ColourValue colour(const QString& key) {
        const std::optional<Entry> entry = value(key.toLatin1().constData());
        if (!entry) {
            return store::kNoColour;
        }
        // The caught message is replaced by one that gives the line and the key.
        try {
            return store::colourFromText(entry->value);
        } catch (const Exception&) {
            broken(entry->line, QStringLiteral("%1 is not a colour").arg(key));
        }
    }

    // Keys left out keep the defaults of a fresh FontLook, except the colour, which becomes
    // store::kNoColour.
    FontLook font(const char* key) {
        FontLook font;
        if (const std::optional<Entry> family = value(key)) {
            font.family = family->value;
        }
        const QString sizeKey = latin(key) + latin(kSizeSuffix);
        if (const std::optional<Entry> size = value(sizeKey.toLatin1().constData())) {
            bool ok = false;
            font.pointSize = size->value.toDouble(&ok);
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused too.
            if (!ok || !(font.pointSize >= 0 && font.pointSize <= kMaxPointSize)) {
                broken(size->line, QStringLiteral("%1 is not a size from 0 to %2")
                                       .arg(sizeKey)
                                       .arg(kMaxPointSize));
            }
        }
        const QString styleKey = latin(key) + latin(kStyleSuffix);
        if (const std::optional<Entry> style = value(styleKey.toLatin1().constData())) {
            // Same order as kStyleWords: word i sets flag i.
            bool* const flags[] = {&font.bold, &font.italic, &font.underline, &font.strikeOut};
            // Empty parts are skipped, so an empty value means no style and doubled blanks do no
            // harm. A repeated word just sets its flag again.
            for (const QString& word : style->value.split(u' ', Qt::SkipEmptyParts)) {
                bool known = false;
                for (int i = 0; i < 4; ++i) {
                    if (word.compare(latin(kStyleWords[i]), Qt::CaseInsensitive) == 0) {
                        *flags[i] = true;
                        known = true;
                    }
                }
                if (!known) {
                    broken(style->line, QStringLiteral("unknown font style \"%1\"").arg(word));
                }
            }
        }
        font.colour = colour(latin(key) + latin(kColorSuffix));
        return font;
    }

  private:
    const Section& section_;
    QSet<QString> known_;
};

// Each key a column section may hold has to be read here before refuseUnknownKeys runs; a key that
// is written but not read would make the program refuse its own files.
ColumnSetting readColumn(const Section& section) {
    SectionReader reader(section);
    const std::optional<Entry> field = reader.value(kField);
    if (!field || field->value.isEmpty()) {
        broken(section.line, QStringLiteral("[%1] names no field").arg(section.name));
    }
    ColumnSetting column;
    column.field = field->value;
    // Without a caption of its own the column is titled by its field.
    if (const std::optional<Entry> caption = reader.raw(kCaption)) {
        // Taken with raw, so blanks at either end of a caption come back as they were written.
        column.titleCaption = caption->value;
    }
    column.titleAlignment = reader.alignment(kTitleAlignment);
    column.titleColour = reader.colour(latin(kTitleColor));
    column.titleFont = reader.font(kTitleFont);
    column.cellAlignment = reader.alignment(kCellAlignment);
    column.cellColour = reader.colour(latin(kCellColor));
    column.cellFont = reader.font(kCellFont);
    // Width 0, also the result when the key is missing, makes GridColumns::apply use the grid's
    // default width.
    column.width = reader.integer(kWidth, 0, kMaxWidth, 0);
    reader.refuseUnknownKeys();
    return column;
}

}  // namespace

// Writes each key even when it holds a default, so the text shows the full set. What is written
// here and what readColumn accepts must change together.
QByteArray layoutFileText(const ColumnLayout& layout) {
    QString text;
    text += QStringLiteral(
        "; Quorvel column layout: the columns the grid shows, in the order shown.\n");
    text += u'[' + latin(kLayoutSection) + QStringLiteral("]\n");
    writeKey(text, kFormatKey, QString::number(kFormat));
    // The parser compares this number with the sections it finds, which exposes a file that lost
    // or gained a column.
    writeKey(text, kColumnsKey, QString::number(layout.size()));
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const ColumnSetting& column = layout.at(i);
        text += QStringLiteral("\n[%1%2]\n").arg(latin(kColumnSection)).arg(i + 1);
        writeKey(text, kField, column.field);
        writeKey(text, kCaption, column.titleCaption);
        writeKey(text, kTitleAlignment, alignmentText(column.titleAlignment));
        writeKey(text, kTitleColor, store::textFromColour(column.titleColour));
        writeFont(text, kTitleFont, column.titleFont);
        writeKey(text, kCellAlignment, alignmentText(column.cellAlignment));
        writeKey(text, kCellColor, store::textFromColour(column.cellColour));
        writeFont(text, kCellFont, column.cellFont);
        writeKey(text, kWidth, QString::number(column.width));
    }
    return text.toUtf8();
}

// Goes from coarse to fine: bytes, encoding, sections, header, then columns. Later steps rely on
// earlier ones, above all on the count check before sections are accessed by number.
ColumnLayout parseLayoutFileText(const QByteArray& bytes) {
    // A zero byte is valid UTF-8, so the decoder alone would let it pass.
    if (bytes.contains('\0')) {
        brokenFile(QStringLiteral("not a text file"));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode returns a lazy object, and the conversion to QString does the work. With auto as the
    // type, hasError below would be asked before anything was decoded.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        brokenFile(QStringLiteral("not UTF-8 text"));
    }
    const QList<Section> sections = splitSections(text);
    if (sections.isEmpty() ||
        sections.first().name.compare(latin(kLayoutSection), Qt::CaseInsensitive) != 0) {
        brokenFile(QStringLiteral("no [%1] section at the start").arg(latin(kLayoutSection)));
    }
    SectionReader header(sections.first());
    // The fallback -1 can never equal kFormat, so a missing format is refused by the same test as
    // a wrong one.
    const int format = header.integer(kFormatKey, 0, 1000000, -1);
    if (format != kFormat) {
        broken(sections.first().line, QStringLiteral("not a layout of format %1").arg(kFormat));
    }
    // The lower limit 1 rules out a layout without columns; -1 can then only mean that the key is
    // missing.
    const int count = header.integer(kColumnsKey, 1, kMaxColumns, -1);
    if (count < 0) {
        broken(sections.first().line, QStringLiteral("the number of columns is missing"));
    }
    header.refuseUnknownKeys();
    // The [Layout] section is not counted. With Columns=3 and two column sections this reports "3
    // columns announced, 2 found"; once passed, every index in the loop below is in range.
    if (sections.size() - 1 != count) {
        brokenFile(
            QStringLiteral("%1 columns announced, %2 found").arg(count).arg(sections.size() - 1));
    }
    ColumnLayout layout;
    // Starting at 1 skips [Layout] and matches the numbers in the section names, so a gap, a swap
    // or a foreign section shows up as a wrong name.
    for (int i = 1; i <= count; ++i) {
        const Section& section = sections.at(i);
        const QString expected = latin(kColumnSection) + QString::number(i);
        if (section.name.compare(expected, Qt::CaseInsensitive) != 0) {
            broken(section.line,
                   QStringLiteral("[%1] where [%2] belongs").arg(section.name, expected));
        }
        ColumnSetting column = readColumn(section);
        // GridColumns::apply gives each entry of a layout its own place in the grid, and one field
        // cannot fill two.
        if (indexOfField(layout, column.field) >= 0) {
            broken(section.line, QStringLiteral("the field %1 shown twice").arg(column.field));
        }
        layout.append(std::move(column));
    }
    return layout;
}

ColumnLayout readLayoutFile(const QString& path) {
    const std::optional<QByteArray> bytes = store::readSmallFile(path, kMaxFileSize);
    if (!bytes) {
        throw store::RefusedSmallFile("Unable to read " + path.toStdString());
    }
    return parseLayoutFileText(*bytes);
}

void writeLayoutFile(const QString& path, const ColumnLayout& layout) {
    // The complete text is built in memory before the write starts.
    store::writeFileAtomically(path, layoutFileText(layout));
}

void checkLayoutFields(const ColumnLayout& layout, const QStringList& tableFields,
                       const QString& tableFile) {
    for (const ColumnSetting& column : layout) {
        if (!tableFields.contains(column.field, Qt::CaseInsensitive)) {
            brokenFile(QStringLiteral("%1 has no field %2").arg(tableFile, column.field));
        }
    }
}

}  // namespace quorvel::links
