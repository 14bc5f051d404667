#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel::store {

// The settings file "Quorvel.ini": every option of the program and the state in
// which the user left the main window, in the INI dialect the program has always
// used (see settings_keys.h for every section and key).
//
// Sections and keys are matched without regard to case. A read gives the default
// only when the key is absent; a key present with an empty value reads as empty
// text. Blanks around keys and values are not part of them. Every write goes to
// the file at once and atomically, keeping every other line of the file byte for
// byte; a refused write throws quorvel::Exception("Unable to write to <path>")
// and leaves the old file as it was. Reads never fail: a missing file, section or
// key gives the default.
//
// The grids read a colour for every painted cell, so reads work on a parsed copy
// of the file that is parsed again whenever the file on disk has changed (its
// size, time stamps or inode) or any settings file object of the program has
// written. One object is meant to be used from one thread.
class SettingsFile {
  public:
    // Values are read into a buffer of this many characters, the last one being
    // the terminator, so a longer value reads cut to kMaxValueLength.
    static constexpr qsizetype kMaxValueLength = 2047;

    explicit SettingsFile(QString path);
    ~SettingsFile();
    SettingsFile(SettingsFile&&) noexcept;
    SettingsFile& operator=(SettingsFile&&) noexcept;

    // The settings file of a program folder, found there whatever the letter case
    // of its name ("Quorvel.ini" when there is none yet).
    static SettingsFile inProgramFolder(const QString& programFolder);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; empty or non-numeric text gives
    // the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer: anything but 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // "Yes" (exactly so) means maximized; anything else, or no key, does not.
    bool readWindowState(const QString& section, const QString& key) const;
    bool keyExists(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeWindowState(const QString& section, const QString& key, bool maximized);
    // Removes the section's header and all its keys (every section of that name).
    void eraseSection(const QString& section);

  private:
    struct Parsed;
    struct FileIdentity {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    const Parsed& current() const;
    const QString* findValue(const QString& section, const QString& key) const;
    void replaceContents(QByteArray bytes);
    FileIdentity identityOnDisk() const;

    QString path_;
    QByteArray encodedPath_;  // path_ as the file system spells it, for stat()
    mutable std::unique_ptr<Parsed> parsed_;
    mutable FileIdentity identity_;
    mutable std::uint64_t generation_ = 0;
};

}  // namespace quorvel::store
