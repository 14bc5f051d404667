#include "store/settings_document.h"

#include <QByteArrayView>

#include <algorithm>

namespace quorvel::store {

namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kByteOrderMarkLength = 3;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QString folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// CR and LF would start a new line in the file.
QString singleLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// What one line of the file is to the reader.
struct LineMeaning {
    enum class Kind { Blank, Header, Key, Other };
    Kind kind = Kind::Blank;
    QString name;  // case-folded section or key name
    QString value;
    qsizetype valueStart = 0;
};

LineMeaning meaningOf(QByteArrayView text) {
    qsizetype from = 0;
    while (from < text.size() && isBlank(text[from])) {
        ++from;
    }
    LineMeaning meaning;
    if (from == text.size()) {
        return meaning;
    }
    const QByteArrayView rest = text.sliced(from);
    const qsizetype equals = rest.indexOf('=');
    const qsizetype close = rest.indexOf(']');
    // A header holds no "=": a key such as "[Blocked]" (a status name in
    // [Colors]) must stay a key and never open a section of its own.
    if (rest.front() == '[' && close > 0 && equals < 0) {
        meaning.kind = LineMeaning::Kind::Header;
        meaning.name = folded(QString::fromUtf8(rest.sliced(1, close - 1)));
        return meaning;
    }
    meaning.kind = LineMeaning::Kind::Other;
    if (equals < 0) {
        return meaning;
    }
    meaning.name = folded(QString::fromUtf8(rest.first(equals)));
    if (meaning.name.isEmpty()) {
        return meaning;
    }
    meaning.kind = LineMeaning::Kind::Key;
    meaning.value = QString::fromUtf8(rest.sliced(equals + 1)).trimmed();
    meaning.valueStart = from + equals + 1;
    return meaning;
}

}  // namespace

SettingsDocument::SettingsDocument(const QByteArray& bytes) {
    qsizetype start = 0;
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        // The mark belongs to the file, not to its first line or section.
        byteOrderMark_ = bytes.first(kByteOrderMarkLength);
        start = kByteOrderMarkLength;
    }
    const qsizetype size = bytes.size();
    bool lineEndKnown = false;
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        Line line{bytes.sliced(start, end - start), Terminator::None};
        qsizetype next = end;
        if (next < size && bytes[next] == '\r') {
            ++next;
            line.end = Terminator::CarriageReturn;
        }
        if (next < size && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r')) {
            ++next;
            line.end = line.end == Terminator::CarriageReturn ? Terminator::CarriageReturnLineFeed
                                                              : Terminator::LineFeed;
        }
        if (!lineEndKnown && line.end != Terminator::None) {
            lineEnd_ = line.end;
            lineEndKnown = true;
        }
        addLine(std::move(line));
        start = next;
    }
}

void SettingsDocument::addLine(Line line) {
    const LineMeaning meaning = meaningOf(line.text);
    if (meaning.kind == LineMeaning::Kind::Header) {
        Section section;
        section.name = meaning.name;
        section.header = std::move(line);
        if (!firstSection_.contains(meaning.name)) {
            firstSection_.insert(meaning.name, static_cast<qsizetype>(sections_.size()));
        }
        sections_.push_back(std::move(section));
        return;
    }
    if (sections_.empty()) {
        preamble_.push_back(std::move(line));
        return;
    }
    Section& section = sections_.back();
    section.lines.push_back(std::move(line));
    if (meaning.kind != LineMeaning::Kind::Blank) {
        section.contentLines = static_cast<qsizetype>(section.lines.size());
    }
    indexKey(section, static_cast<qsizetype>(section.lines.size()) - 1);
}

void SettingsDocument::indexKey(Section& section, qsizetype line) {
    const LineMeaning meaning = meaningOf(section.lines[static_cast<size_t>(line)].text);
    if (meaning.kind == LineMeaning::Kind::Key && !section.keys.contains(meaning.name)) {
        section.keys.insert(meaning.name, Key{meaning.value, line, meaning.valueStart});
    }
}

const QString* SettingsDocument::value(const QString& section, const QString& key) const {
    const auto found = firstSection_.constFind(folded(section));
    if (found == firstSection_.cend()) {
        return nullptr;
    }
    const Section& s = sections_[static_cast<size_t>(*found)];
    const auto it = s.keys.constFind(folded(key));
    return it == s.keys.cend() ? nullptr : &it->value;
}

SettingsDocument::Line* SettingsDocument::lastLine() {
    if (!sections_.empty()) {
        Section& last = sections_.back();
        return last.lines.empty() ? &last.header : &last.lines.back();
    }
    return preamble_.empty() ? nullptr : &preamble_.back();
}

void SettingsDocument::write(const QString& section, const QString& key, const QString& value) {
    const QByteArray valueBytes = singleLine(value).toUtf8();
    const QString keyText = singleLine(key).trimmed();
    const QByteArray keyLine = keyText.toUtf8() + '=' + valueBytes;

    const auto found = firstSection_.constFind(folded(section));
    if (found != firstSection_.cend()) {
        Section& s = sections_[static_cast<size_t>(*found)];
        const auto it = s.keys.find(folded(keyText));
        if (it != s.keys.end()) {
            Line& line = s.lines[static_cast<size_t>(it->line)];
            line.text.truncate(it->valueStart);
            line.text += valueBytes;
            it->value = QString::fromUtf8(valueBytes).trimmed();
            return;
        }
        // After the section's last line, before the blank lines that part it
        // from the next one.
        Line& last =
            s.contentLines > 0 ? s.lines[static_cast<size_t>(s.contentLines - 1)] : s.header;
        if (last.end == Terminator::None) {
            last.end = lineEnd_;
        }
        s.lines.insert(s.lines.begin() + s.contentLines, Line{keyLine, lineEnd_});
        indexKey(s, s.contentLines);
        ++s.contentLines;
        return;
    }

    if (Line* last = lastLine(); last != nullptr && last->end == Terminator::None) {
        last->end = lineEnd_;
    }
    Line header{'[' + singleLine(section).trimmed().toUtf8() + ']', lineEnd_};
    const LineMeaning meaning = meaningOf(header.text);
    const bool readsBack =
        meaning.kind == LineMeaning::Kind::Header && meaning.name == folded(section);
    addLine(std::move(header));
    addLine(Line{keyLine, lineEnd_});
    if (!readsBack) {
        // A name such as "a=b" or "a]b" does not read back as the section
        // written; the document then reads what the file will say.
        *this = SettingsDocument(bytes());
    }
}

bool SettingsDocument::eraseSection(const QString& section) {
    const QString name = folded(section);
    const auto erased = std::remove_if(sections_.begin(), sections_.end(),
                                       [&](const Section& s) { return s.name == name; });
    if (erased == sections_.end()) {
        return false;
    }
    sections_.erase(erased, sections_.end());
    indexSections();
    return true;
}

void SettingsDocument::indexSections() {
    firstSection_.clear();
    for (qsizetype i = 0; i < static_cast<qsizetype>(sections_.size()); ++i) {
        const QString& name = sections_[static_cast<size_t>(i)].name;
        if (!firstSection_.contains(name)) {
            firstSection_.insert(name, i);
        }
    }
}

QByteArray SettingsDocument::bytes() const {
    const auto terminator = [](Terminator end) -> QByteArrayView {
        switch (end) {
            case Terminator::None:
                return {};
            case Terminator::LineFeed:
                return "\n";
            case Terminator::CarriageReturn:
                return "\r";
            case Terminator::CarriageReturnLineFeed:
                return "\r\n";
        }
        return {};
    };
    qsizetype size = byteOrderMark_.size();
    const auto measure = [&](const Line& line) { size += line.text.size() + 2; };
    std::for_each(preamble_.begin(), preamble_.end(), measure);
    for (const Section& s : sections_) {
        measure(s.header);
        std::for_each(s.lines.begin(), s.lines.end(), measure);
    }

    QByteArray text;
    text.reserve(size);
    text += byteOrderMark_;
    const auto append = [&](const Line& line) {
        text += line.text;
        text.append(terminator(line.end));
    };
    std::for_each(preamble_.begin(), preamble_.end(), append);
    for (const Section& s : sections_) {
        append(s.header);
        std::for_each(s.lines.begin(), s.lines.end(), append);
    }
    return text;
}

}  // namespace quorvel::store
