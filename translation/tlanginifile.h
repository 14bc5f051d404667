#pragma once

#include "store/text_codec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace quorvel::translation {

// An INI file held in memory: read whole when created, in the code page of
// the language files, with the language files' rules (lines end with CR, LF
// or CR LF and are not trimmed; ";" starts a comment; names and keys match
// without regard to case; the first of two equal sections or keys counts).
// Only a regular file of at most 8 MB is read (store/bounded_file.h); for
// anything else at the name, or a file that cannot be read, the creation
// throws store::RefusedSmallFile, so no object exists that could later write
// over a file it never read. No file at the name starts an empty one.
//
// Writing a value, erasing a section and deleting a key mark the file
// modified; UpdateFile saves it and clears the mark. Released (Release, or
// the destructor), a modified file that exists is saved unless it is
// read-only, in which case the user is told through `readOnlyNotice`; a file
// that did not exist is created when sections were added. Translation only
// reads language files, so for them the release writes nothing.
class TLangIniFile {
  public:
    using ReadOnlyNotice = std::function<void(const QString& message)>;

    explicit TLangIniFile(const QString& fileName,
                          const store::TextCodec& codec = store::TextCodec(),
                          ReadOnlyNotice readOnlyNotice = {});
    ~TLangIniFile();
    TLangIniFile(const TLangIniFile&) = delete;
    TLangIniFile& operator=(const TLangIniFile&) = delete;

    const QString& FileName() const { return fileName_; }
    bool Modified() const { return modified_; }

    QStringList Sections() const;
    bool SectionExists(const QString& section) const;
    // The keys of the section in file order; empty when it is missing.
    QStringList ReadSection(const QString& section) const;
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes every section to the file; throws quorvel::Exception when it
    // cannot.
    void UpdateFile();

    // Applies the release rules above once; may throw when a save fails.
    void Release();

    // The message that names a read-only file whose changes are not saved.
    static QString readOnlyMessage(const QString& fileName);

  private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);

    QString fileName_;
    store::TextCodec codec_;
    ReadOnlyNotice readOnlyNotice_;
    std::vector<Section> sections_;
    bool existed_ = false;
    bool modified_ = false;
    bool released_ = false;
};

}  // namespace quorvel::translation
