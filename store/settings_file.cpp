/*
 * Keeps an INI file as its raw bytes plus an index of lines, sections and keys that point into
 * those bytes. Reads go through findValue() to current(), which parses again only when the stat()
 * data or the process-wide write counter differs from what was remembered. Writes start from the
 * same parsed copy, splice new text between untouched stretches of the old bytes, and pass the
 * whole result to replaceContents(), which stores it and rebuilds the index. Line numbers and
 * offsets hold only for the bytes they were parsed from.
 */
#include "store/settings_file.h"

#include "store/atomic_file.h"
#include "store/integer_text.h"
#include "store/program_folder.h"

#include <QFile>

#include <sys/stat.h>
#include <atomic>

namespace quorvel::store {

namespace {

// Bumped by every write of any settings file object, so that a second object on
// the same file never trusts a parsed copy that a write in this process has made
// stale (the file's inode may be reused within one time stamp tick).
std::atomic<std::uint64_t> writeGeneration{1};

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kYes[] = "Yes";
constexpr char kNo[] = "No";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// CR and LF would start a new line in the file: a value must never be able to
// add a line, a key or a section.
QString singleLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Names are folded here both when the index is built and when it is searched, so " Colors " and
// "COLORS" meet in one entry. A lookup that skipped this would miss.
QString folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

}  // namespace

struct SettingsFile::Parsed {
    struct Line {
        qsizetype start = 0;  // first byte of the line's text
        qsizetype end = 0;    // one past its text, before the line terminator
        qsizetype next = 0;   // first byte of the next line
    };
    struct Key {
        QString value;
        qsizetype line = 0;
        qsizetype equalsSign = 0;  // byte offset of the first "="
    };
    struct Section {
        qsizetype headerLine = 0;
        qsizetype lastContentLine = 0;  // the last non-blank line, the header at least
        qsizetype endLine = 0;          // the next header, or the number of lines
        QHash<QString, Key> keys;       // by case-folded name; the first one counts
    };

    QByteArray bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;
    QHash<QString, qsizetype> firstSection;  // case-folded name -> index in sections
    // Terminator for lines that a write adds: that of the first terminated line, or LF when the
    // file has none.
    QByteArray lineEnd = "\n";

    explicit Parsed(QByteArray contents) : bytes(std::move(contents)) {
        splitLines();
        parseSections();
    }

    // The pointer goes into `sections` and lives only as long as this parsed copy. Of several
    // sections with one name, the first is given.
    const Section* section(const QString& name) const {
        const auto it = firstSection.constFind(folded(name));
        return it == firstSection.cend() ? nullptr : &sections[static_cast<size_t>(*it)];
    }

  private:
    // Takes LF, CR and CR LF as terminators. "a\r\nb" gives {0, 1, 3} and {3, 4, 4}: `next` equals
    // `end` only on a last line without a terminator, which writeString() relies on. A terminator
    // at the very end of the file adds no empty line after it.
    void splitLines() {
        const qsizetype size = bytes.size();
        qsizetype start = 0;
        bool lineEndKnown = false;
        while (start < size) {
            qsizetype end = start;
            while (end < size && bytes[end] != '\n' && bytes[end] != '\r') {
                ++end;
            }
            qsizetype next = end;
            if (next < size && bytes[next] == '\r') {
                ++next;
            }
            if (next < size && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r')) {
                ++next;
            }
            if (!lineEndKnown && end < size) {
                lineEnd = bytes.mid(end, next - end);
                lineEndKnown = true;
            }
            lines.push_back({start, end, next});
            start = next;
        }
    }

    // Text before the first header belongs to no section: it cannot be read as a key, but stays in
    // `bytes` and so survives writes.
    void parseSections() {
        for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
            const Line& line = lines[static_cast<size_t>(i)];
            qsizetype from = line.start;
            if (i == 0 && bytes.startsWith(kUtf8ByteOrderMark)) {
                // Without this step a first line holding the mark would not begin with "[" and its
                // header would be missed.
                from += 3;
            }
            while (from < line.end && isBlank(bytes[from])) {
                ++from;
            }
            // Blank lines do not move lastContentLine, so a key added later lands above the gap
            // before the next header.
            if (from == line.end) {
                continue;
            }
            const QByteArrayView text(bytes.constData() + from, line.end - from);
            const qsizetype equals = text.indexOf('=');
            const qsizetype close = text.indexOf(']');
            // A header holds no "=": a key such as "[Blocked]" (a status name in
            // [Colors]) must stay a key and never open a section of its own.
            if (text.front() == '[' && close > 0 && equals < 0) {
                if (!sections.empty()) {
                    sections.back().endLine = i;
                }
                Section s;
                s.headerLine = i;
                s.lastContentLine = i;
                s.endLine = static_cast<qsizetype>(lines.size());
                const QString name = folded(QString::fromUtf8(text.sliced(1, close - 1)));
                // A repeated section is still listed in `sections`, where eraseSection() finds it,
                // but its keys are out of reach of lookups by name.
                if (!firstSection.contains(name)) {
                    firstSection.insert(name, static_cast<qsizetype>(sections.size()));
                }
                sections.push_back(std::move(s));
                continue;
            }
            if (sections.empty()) {
                continue;
            }
            Section& s = sections.back();
            // Lines without "=" count as content too, so a new key goes below them. There is no
            // comment syntax: ";Top=5" is stored as the key ";top" and does not set "Top".
            s.lastContentLine = i;
            if (equals < 0) {
                continue;
            }
            const QString key = folded(QString::fromUtf8(text.first(equals)));
            if (key.isEmpty() || s.keys.contains(key)) {
                continue;
            }
            const QString value = QString::fromUtf8(text.sliced(equals + 1)).trimmed();
            // `equals` counts from the first non-blank byte, so `from` is added to get a file
            // offset. With "  Top = 5" starting at byte 20, `from` is 22, `equals` is 4 and the
            // stored offset is 26.
            s.keys.insert(key, Key{value, i, from + equals});
        }
    }
};

// encodedPath_ is computed from path_, not from the moved-out parameter, which works because the
// class declares path_ first.
SettingsFile::SettingsFile(QString path)
    : path_(std::move(path)), encodedPath_(QFile::encodeName(path_)) {}
// The destructor and the moves are defined here, where Parsed is complete; std::unique_ptr could
// not delete it from the header.
SettingsFile::~SettingsFile() = default;
SettingsFile::SettingsFile(SettingsFile&&) noexcept = default;
SettingsFile& SettingsFile::operator=(SettingsFile&&) noexcept = default;

SettingsFile SettingsFile::inProgramFolder(const QString& programFolder) {
    return SettingsFile(findIgnoringCase(programFolder, QStringLiteral("Quorvel.ini")));
}

// Any failure of stat() gives the default identity, so an unreachable file is treated like a
// missing one.
SettingsFile::FileIdentity SettingsFile::identityOnDisk() const {
    FileIdentity identity;
    struct stat st {};
    if (::stat(encodedPath_.constData(), &st) != 0) {
        return identity;
    }
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedSeconds = st.st_mtim.tv_sec;
    identity.modifiedNanoseconds = st.st_mtim.tv_nsec;
    // The change time also moves when a program sets the modification time back, so an edit of
    // equal size with a restored time stamp is still noticed.
    identity.changedSeconds = st.st_ctim.tv_sec;
    identity.changedNanoseconds = st.st_ctim.tv_nsec;
    return identity;
}

// Identity and counter are taken before the file is read. If the file changes in between, the
// remembered identity is the older one and the next call parses again; taken afterwards, it could
// hide the change. The returned reference ends with the next parse or write.
const SettingsFile::Parsed& SettingsFile::current() const {
    const FileIdentity identity = identityOnDisk();
    const std::uint64_t generation = writeGeneration.load();
    if (parsed_ && identity == identity_ && generation == generation_) {
        return *parsed_;
    }
    QByteArray bytes;
    if (identity.exists) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
        }
    }
    parsed_ = std::make_unique<Parsed>(std::move(bytes));
    identity_ = identity;
    generation_ = generation;
    return *parsed_;
}

// Null means the key is absent; an empty value gives a pointer to empty text. The pointer goes
// into the parsed copy, so callers use it before anything calls current() again.
const QString* SettingsFile::findValue(const QString& section, const QString& key) const {
    const Parsed::Section* s = current().section(section);
    if (s == nullptr) {
        return nullptr;
    }
    const auto it = s->keys.constFind(folded(key));
    return it == s->keys.cend() ? nullptr : &it->value;
}

QString SettingsFile::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const {
    const QString* value = findValue(section, key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (value->size() <= kMaxValueLength) {
        return *value;
    }
    // The text is longer than the limit here, so index 2046 exists. If that unit is the first half
    // of a pair, 2046 units are kept instead of 2047.
    qsizetype length = kMaxValueLength;
    // Never keep half of a character that takes two UTF-16 units.
    if (value->at(length - 1).isHighSurrogate()) {
        --length;
    }
    return value->left(length);
}

int SettingsFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString* value = findValue(section, key);
    if (value == nullptr) {
        return defaultValue;
    }
    return parseInteger(QStringView(*value).left(kMaxValueLength)).value_or(defaultValue);
}

// The default travels as 1 or 0, so text that parseInteger() refuses gives defaultValue, not
// false.
bool SettingsFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool SettingsFile::readWindowState(const QString& section, const QString& key) const {
    return readString(section, key, QString::fromLatin1(kNo)) == QLatin1String(kYes);
}

bool SettingsFile::keyExists(const QString& section, const QString& key) const {
    return findValue(section, key) != nullptr;
}

// Builds the complete new file for one of three cases: the key exists, only its section exists, or
// neither does.
void SettingsFile::writeString(const QString& section, const QString& key, const QString& value) {
    const Parsed& parsed = current();
    const QByteArray& old = parsed.bytes;
    const QByteArray valueBytes = singleLine(value).toUtf8();
    const QString keyText = singleLine(key).trimmed();
    const QByteArray keyLine = keyText.toUtf8() + '=' + valueBytes;

    QByteArray bytes;
    const Parsed::Section* s = parsed.section(section);
    if (s != nullptr) {
        const auto it = s->keys.constFind(folded(keyText));
        if (it != s->keys.cend()) {
            // In place: the key keeps its stored spelling, the line its terminator.
            const Parsed::Line& line = parsed.lines[static_cast<size_t>(it->line)];
            // All text after "=" is replaced, blanks included: writing 7 over "Top = 5" leaves
            // "Top =7".
            bytes = old.first(it->equalsSign + 1) + valueBytes + old.sliced(line.end);
        } else {
            // The key goes right after the last content line: adding y=2 to [A] in
            // "[A]\nx=1\n\n[B]\n" gives "[A]\nx=1\ny=2\n\n[B]\n". An unterminated last line first
            // gets a terminator, or the key would be glued to it.
            const Parsed::Line& last = parsed.lines[static_cast<size_t>(s->lastContentLine)];
            const bool terminated = last.next > last.end;
            bytes = old.first(last.next);
            if (!terminated) {
                bytes += parsed.lineEnd;
            }
            bytes += keyLine + parsed.lineEnd + old.sliced(last.next);
        }
    } else {
        bytes = old;
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) {
            bytes += parsed.lineEnd;
        }
        bytes += '[' + singleLine(section).trimmed().toUtf8() + ']' + parsed.lineEnd;
        bytes += keyLine + parsed.lineEnd;
    }
    // `parsed` and `old` refer to the copy that this call destroys, so neither may be used after
    // it.
    replaceContents(std::move(bytes));
}

void SettingsFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsFile::writeWindowState(const QString& section, const QString& key, bool maximized) {
    writeString(section, key, QString::fromLatin1(maximized ? kYes : kNo));
}

// Copies the stretches between matching sections; copiedUpTo marks where the next stretch starts.
// Erasing A from "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n" skips bytes 0 to 7, copies 8 to 15 and skips the
// rest. It walks `sections` because firstSection knows only one of each name.
void SettingsFile::eraseSection(const QString& section) {
    const Parsed& parsed = current();
    const QString name = folded(section);
    QByteArray bytes;
    qsizetype copiedUpTo = 0;
    bool erased = false;
    for (const Parsed::Section& s : parsed.sections) {
        const Parsed::Line& header = parsed.lines[static_cast<size_t>(s.headerLine)];
        // Section does not store its name, so it is read again from the header. Searching for "["
        // steps over blanks and a byte order mark.
        const QByteArrayView text =
            QByteArrayView(parsed.bytes).sliced(header.start, header.end - header.start);
        const qsizetype open = text.indexOf('[');
        const qsizetype close = text.indexOf(']');
        if (folded(QString::fromUtf8(text.sliced(open + 1, close - open - 1))) != name) {
            continue;
        }
        qsizetype from = header.start;
        if (s.headerLine == 0 && parsed.bytes.startsWith(kUtf8ByteOrderMark)) {
            from += 3;  // the byte order mark belongs to the file, not the section
        }
        // The section reaches to the next header, so blank lines and notes standing just above
        // that header go with it.
        const qsizetype to = s.endLine < static_cast<qsizetype>(parsed.lines.size())
                                 ? parsed.lines[static_cast<size_t>(s.endLine)].start
                                 : parsed.bytes.size();
        bytes += parsed.bytes.sliced(copiedUpTo, from - copiedUpTo);
        copiedUpTo = to;
        erased = true;
    }
    // With no match the file is not written, and so not created either.
    if (!erased) {
        return;
    }
    bytes += parsed.bytes.sliced(copiedUpTo);
    replaceContents(std::move(bytes));
}

// The write comes first: if it throws, the parsed copy, counter and identity still describe the
// old file. Raising the shared counter makes other objects parse again, while this one takes the
// new value along with the new contents. The identity must be read after the write, or it would
// describe the replaced file and force a needless parse.
void SettingsFile::replaceContents(QByteArray bytes) {
    writeFileAtomically(path_, bytes);
    generation_ = ++writeGeneration;
    parsed_ = std::make_unique<Parsed>(std::move(bytes));
    identity_ = identityOnDisk();
}

}  // namespace quorvel::store
