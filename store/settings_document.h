#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace quorvel::store {

// The text of a settings file, held as lines that are changed one at a time:
// a write changes or adds one line, erasing a section drops its lines, and
// every other line keeps its bytes and its line terminator. Keys are found
// through an index, so that thousands of writes in a row (a [Colors] section
// rebuilt from the status table) cost little more each than a look-up.
//
// Sections and keys are matched without regard to case; the first section of
// a name and the first key of a name in it count. A line "[name]" without an
// equals sign opens a section; a line "key=value" is a key, blanks around the
// key and the value not being part of them. bytes() parsed again gives the
// same reads as the document it came from.
class SettingsDocument {
  public:
    explicit SettingsDocument(const QByteArray& bytes = {});

    // The value of the key, nullptr when the section or the key is absent.
    const QString* value(const QString& section, const QString& key) const;

    // Replaces the key's value in place (the stored spelling of the key stays),
    // or adds the key after the last line of the section, or adds the section
    // at the end. CR and LF in any of the three are written as blanks: no
    // value can add a line, a key or a section.
    void write(const QString& section, const QString& key, const QString& value);

    // Removes every section of that name, header and lines; false when there
    // was none.
    bool eraseSection(const QString& section);

    QByteArray bytes() const;

  private:
    enum class Terminator : unsigned char {
        None,
        LineFeed,
        CarriageReturn,
        CarriageReturnLineFeed
    };
    struct Line {
        QByteArray text;  // without its terminator
        Terminator end = Terminator::None;
    };
    struct Key {
        QString value;
        qsizetype line = 0;        // in the section's lines
        qsizetype valueStart = 0;  // in the line's text, just after the "="
    };
    struct Section {
        QString name;  // case-folded
        Line header;
        std::vector<Line> lines;     // up to the next header
        qsizetype contentLines = 0;  // up to and with the last line that is not blank
        QHash<QString, Key> keys;    // by case-folded name
    };

    void addLine(Line line);
    void indexKey(Section& section, qsizetype line);
    Line* lastLine();
    void indexSections();

    QByteArray byteOrderMark_;
    Terminator lineEnd_ = Terminator::LineFeed;  // the file's own, for added lines
    std::vector<Line> preamble_;                 // lines before the first header
    std::vector<Section> sections_;
    QHash<QString, qsizetype> firstSection_;  // case-folded name -> index in sections_
};

}  // namespace quorvel::store
