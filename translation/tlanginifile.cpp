#include "translation/tlanginifile.h"

#include "engine/errors.h"
#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "store/write_access.h"

#include <QFileInfo>

#include <algorithm>

namespace quorvel::translation {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TLangIniFile::TLangIniFile(const QString& fileName, const store::TextCodec& codec,
                           ReadOnlyNotice readOnlyNotice)
    : fileName_(fileName), codec_(codec), readOnlyNotice_(std::move(readOnlyNotice)) {
    const std::optional<QByteArray> bytes = store::readSmallFile(fileName_);
    existed_ = bytes.has_value();
    if (bytes) {
        parse(codec_.decode(*bytes));
    }
}

TLangIniFile::~TLangIniFile() {
    try {
        Release();
    } catch (const std::exception& failure) {
        if (readOnlyNotice_) {
            readOnlyNotice_(QString::fromStdString(failure.what()));
        }
    }
}

void TLangIniFile::parse(const QString& text) {
    Section* current = nullptr;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // The bound is inclusive so that a last line without a line end is handled like the others;
    // text ending in a line end gives one more empty line, which is skipped.
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        const QStringView line = QStringView(text).sliced(start, end - start);
        // CR LF counts as one line end; a lone CR or a lone LF ends a line as well.
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;

        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        // Nothing is trimmed: "[Main] " with a trailing space is no header and becomes a key of
        // the section before it, while "[]" opens a section with an empty name.
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated section is kept apart so that lookups, which stop
            // at the first match, never see its entries.
            sections_.push_back({line.sliced(1, line.size() - 2).toString(), {}});
            // Taken anew after each push_back, which may move the sections and leave an older
            // pointer dangling.
            current = &sections_.back();
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        // Splits at the first equals sign, so "Hint=a=b" gives the key "Hint" and the value "a=b".
        // Spaces stay: "Hint =x" has the key "Hint " and is not found as "Hint".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            current->entries.emplace_back(line.toString(), QString());
        } else {
            current->entries.emplace_back(line.first(equals).toString(),
                                          line.sliced(equals + 1).toString());
        }
    }
}

const TLangIniFile::Section* TLangIniFile::findSection(const QString& name) const {
    for (const Section& section : sections_) {
        if (sameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

TLangIniFile::Section* TLangIniFile::findSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

QStringList TLangIniFile::Sections() const {
    QStringList names;
    for (const Section& section : sections_) {
        names << section.name;
    }
    return names;
}

bool TLangIniFile::SectionExists(const QString& section) const {
    return findSection(section) != nullptr;
}

QStringList TLangIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* found = findSection(section)) {
        for (const auto& entry : found->entries) {
            keys << entry.first;
        }
    }
    return keys;
}

// The default stands for a missing section or key only; a key present with nothing after its
// equals sign returns an empty string.
QString TLangIniFile::ReadString(const QString& section, const QString& key,
                                 const QString& defaultValue) const {
    if (const Section* found = findSection(section)) {
        for (const auto& entry : found->entries) {
            if (sameName(entry.first, key)) {
                return entry.second;
            }
        }
    }
    return defaultValue;
}

void TLangIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Section* found = findSection(section);
    if (found == nullptr) {
        sections_.push_back({section, {}});
        found = &sections_.back();
    }
    // Set even when the value written equals the old one, so any write makes Release save the
    // file.
    modified_ = true;
    for (auto& entry : found->entries) {
        if (sameName(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    found->entries.emplace_back(key, value);
}

void TLangIniFile::EraseSection(const QString& section) {
    const auto before = sections_.size();
    // Removes repeated sections of the name too; if only the first went, the next would come into
    // view for lookups.
    std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
    modified_ = modified_ || sections_.size() != before;
}

void TLangIniFile::DeleteKey(const QString& section, const QString& key) {
    if (Section* found = findSection(section)) {
        const auto before = found->entries.size();
        // Drops every entry of that key, but only in the first section of the name, the one
        // lookups see.
        std::erase_if(found->entries, [&](const auto& e) { return sameName(e.first, key); });
        modified_ = modified_ || found->entries.size() != before;
    }
}

// Writes sections in list order with an empty line between them. Lines that parse skipped, such as
// those starting with a semicolon, are not in the list and so not in the output, and a key read
// without an equals sign gains one.
void TLangIniFile::UpdateFile() {
    QString text;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (i > 0) {
            text += QLatin1String("\r\n");
        }
        text += u'[' + sections_[i].name + QLatin1String("]\r\n");
        for (const auto& [key, value] : sections_[i].entries) {
            text += key + u'=' + value + QLatin1String("\r\n");
        }
    }
    store::writeFileAtomically(fileName_, codec_.encode(text));
    // Reached only when the write did not throw, so after a failure the changes still count as
    // unsaved.
    modified_ = false;
    existed_ = true;
}

void TLangIniFile::Release() {
    if (released_) {
        return;
    }
    released_ = true;
    const QFileInfo info(fileName_);
    if (info.isFile()) {
        if (!modified_) {
            return;
        }
        if (store::mayWriteFile(fileName_)) {
            UpdateFile();
        } else if (readOnlyNotice_) {
            readOnlyNotice_(readOnlyMessage(fileName_));
        }
    } else if (!existed_ && !sections_.empty()) {
        UpdateFile();
    }
}

QString TLangIniFile::readOnlyMessage(const QString& fileName) {
    return QStringLiteral("File %1 is read-only. Changes cannot be saved.").arg(fileName);
}

}  // namespace quorvel::translation
