#include "store/settings_file.h"

#include "store/atomic_file.h"
#include "store/bounded_file.h"
#include "store/integer_text.h"
#include "store/program_folder.h"
#include "store/settings_document.h"

#include <QFile>

#include <sys/stat.h>
#include <atomic>

namespace quorvel::store {

namespace {

// Bumped by every write of any settings file object, so that a second object on
// the same file never trusts a parsed copy that a write in this process has made
// stale (the file's inode may be reused within one time stamp tick).
std::atomic<std::uint64_t> writeGeneration{1};

constexpr char kYes[] = "Yes";
constexpr char kNo[] = "No";

}  // namespace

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

const SettingsDocument& SettingsFile::current() const {
    if (batchOpen_ && document_) {
        // The batch's copy is what the file is going to hold.
        return *document_;
    }
    const FileIdentity identity = identityOnDisk();
    const std::uint64_t generation = writeGeneration.load();
    if (document_ && identity == identity_ && generation == generation_) {
        return *document_;
    }
    readFailure_.reset();
    QByteArray bytes;
    try {
        bytes = readSmallFile(path_).value_or(QByteArray());
    } catch (const Exception& failure) {
        readFailure_ = failure;
    } catch (const std::exception&) {
        readFailure_ = Exception("Unable to read " + path_.toStdString());
    }
    document_ = std::make_unique<SettingsDocument>(bytes);
    identity_ = identity;
    generation_ = generation;
    return *document_;
}

SettingsDocument& SettingsFile::editable() {
    current();
    return *document_;
}

std::optional<Exception> SettingsFile::readFailure() const {
    current();
    return readFailure_;
}

const QString* SettingsFile::findValue(const QString& section, const QString& key) const {
    return current().value(section, key);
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

void SettingsFile::writeString(const QString& section, const QString& key, const QString& value) {
    editable().write(section, key, value);
    changed();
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

void SettingsFile::eraseSection(const QString& section) {
    if (editable().eraseSection(section)) {
        changed();
    }
}

void SettingsFile::changed() {
    if (batchOpen_) {
        batchChanged_ = true;
        return;
    }
    replaceFile();
}

void SettingsFile::replaceFile() {
    try {
        if (readFailure_) {
            // What the file holds is unknown: a copy built from nothing must
            // not take its place.
            throw Exception("Unable to write to " + path_.toStdString());
        }
        writeFileAtomically(path_, document_->bytes());
    } catch (...) {
        // The copy holds what was refused; the next read takes the file as it is.
        document_.reset();
        throw;
    }
    generation_ = ++writeGeneration;
    identity_ = identityOnDisk();
}

SettingsFile::Batch::Batch(SettingsFile& settings) : settings_(settings) {
    if (settings_.batchOpen_) {
        return;  // joins the open batch
    }
    settings_.current();
    settings_.batchOpen_ = true;
    settings_.batchChanged_ = false;
    open_ = true;
}

SettingsFile::Batch::~Batch() {
    if (!open_) {
        return;
    }
    settings_.batchOpen_ = false;
    if (settings_.batchChanged_) {
        settings_.document_.reset();
    }
}

void SettingsFile::Batch::commit() {
    if (!open_) {
        return;
    }
    open_ = false;
    settings_.batchOpen_ = false;
    if (settings_.batchChanged_) {
        settings_.replaceFile();
    }
}

}  // namespace quorvel::store
