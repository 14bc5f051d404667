#pragma once

#include "engine/errors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvel::store {

class SettingsDocument;

// The settings file "Quorvel.ini": every option of the program and the state in
// which the user left the main window, in the INI dialect the program has always
// used (see settings_keys.h for every section and key, settings_document.h for
// the file's form).
//
// Sections and keys are matched without regard to case. A read gives the default
// only when the key is absent; a key present with an empty value reads as empty
// text. Every write goes to the file at once and atomically, keeping every other
// line of the file byte for byte; a refused write throws
// quorvel::Exception("Unable to write to <path>") and leaves the old file as it
// was. Writes that belong together go through a Batch, which replaces the file
// once with all of them, so that a kill or a full disk never leaves half of them.
//
// Reads never fail: a missing file, section or key gives the default. Only a
// regular file of at most 8 MB is read (bounded_file.h); any other (a FIFO, a
// link to a device, a folder, a huge file) reads as empty, the reason is kept
// for readFailure(), and every write is refused with the message above, so a
// file that could not be read is never replaced by one built from nothing.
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

    // Why the file could not be read when it was last looked at (it is not a
    // regular file, it is larger than 8 MB, the system refused to read it);
    // nothing when it was read or does not exist. While there is a reason,
    // reads give the defaults and writes are refused.
    std::optional<Exception> readFailure() const;

    // Writes made while a batch is open change only this object's copy of the
    // file, which its reads see; commit() replaces the file once with all of
    // them. A failed commit, or a batch ended without commit(), drops them: the
    // object reads the file as it is again, so the old file stays whole. A batch
    // opened while another is open on the same object joins it, and the outer
    // one's commit() writes both.
    class Batch {
      public:
        explicit Batch(SettingsFile& settings);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Replaces the file with the copy, when anything was written; throws
        // quorvel::Exception("Unable to write to <path>") and keeps the old
        // file when that is refused. The batch is over either way.
        void commit();

      private:
        SettingsFile& settings_;
        bool open_ = false;
    };

  private:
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

    const SettingsDocument& current() const;
    SettingsDocument& editable();
    const QString* findValue(const QString& section, const QString& key) const;
    // After a change of the copy: writes the file, unless a batch is open.
    void changed();
    void replaceFile();
    FileIdentity identityOnDisk() const;

    QString path_;
    QByteArray encodedPath_;  // path_ as the file system spells it, for stat()
    mutable std::unique_ptr<SettingsDocument> document_;
    mutable std::optional<Exception> readFailure_;
    mutable FileIdentity identity_;
    mutable std::uint64_t generation_ = 0;
    bool batchOpen_ = false;
    bool batchChanged_ = false;
};

}  // namespace quorvel::store
