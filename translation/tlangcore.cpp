#include "translation/tlangcore.h"

#include "engine/errors.h"
#include "store/bounded_file.h"
#include "store/program_folder.h"
#include "store/text_lookup.h"
#include "translation/property_path.h"
#include "translation/resource_strings.h"
#include "translation/tlanginifile.h"
#include "translation/tlangmanager.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvel::translation {

namespace {

constexpr char kLanguageExtension[] = ".lng";
constexpr char kLanguagePattern[] = "*.lng";
constexpr char kResourceStringsSection[] = "ResourceStrings";
constexpr quintptr kHighestResourceNumber = 65535;
constexpr qsizetype kBuiltInTextLimit = 1024;

// Set by the constructor and cleared by the destructor; it does not own the core, so whoever
// creates the core must also destroy it.
std::atomic<TLangCore*> theCore{nullptr};

// The program's texts are asked for through store, below this library; the
// core answers while it exists.
QString programTextOfCore(const QString& name) {
    const TLangCore* core = TLangCore::GetLangCore();
    return core != nullptr ? core->LookupProgramText(name) : QString();
}

// The folder as it exists on disk, its last component matched without regard
// to case ("./Language/" finds "./language").
QString existingFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo(folder).isDir()) {
        return folder;
    }
    QString trimmed = folder;
    // With its slash, "./Language/" has an empty file name, so there would be nothing to match;
    // cut to "./Language" it splits into "." and "Language". The size test keeps the root "/"
    // whole.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    const QFileInfo info(trimmed);
    return store::findIgnoringCase(info.path(), info.fileName());
}

}  // namespace

TLangCore::TLangCore(const QString& folder) {
    TLangCore* none = nullptr;
    if (!theCore.compare_exchange_strong(none, this)) {
        throw Exception(
            "Language core is single instance class. Please use GetLangCore class function to "
            "obtain an instance.");
    }
    std::lock_guard state(stateLock_);
    folder_ = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    scanFolder();
    const auto preferred =
        std::find_if(languages_.cbegin(), languages_.cend(), [](const QString& name) {
            return name.compare(QLatin1String(kStartupLanguage), Qt::CaseInsensitive) == 0;
        });
    try {
        if (preferred != languages_.cend()) {
            takeLanguage(*preferred);
        } else if (!languages_.isEmpty()) {
            takeLanguage(languages_.first());
        }
    } catch (const store::RefusedSmallFile&) {
        // Before any window there is nobody to tell; the core starts without a
        // language, and the start-up sequence, which picks the program's own
        // folder and language, reports a file it cannot read.
    }
    resourceStringHook_ = true;
    store::setProgramTextSource(&programTextOfCore);
}

TLangCore::~TLangCore() {
    store::setProgramTextSource(nullptr);
    resourceStringHook_ = false;
    theCore = nullptr;
}

TLangCore* TLangCore::GetLangCore() {
    return theCore.load();
}

QString TLangCore::LangsDir() const {
    std::lock_guard state(stateLock_);
    return folder_;
}

QString TLangCore::CurrentLang() const {
    std::lock_guard state(stateLock_);
    return currentLang_;
}

int TLangCore::LangCount() const {
    std::lock_guard state(stateLock_);
    return int(languages_.size());
}

QString TLangCore::LangName(int index) const {
    std::lock_guard state(stateLock_);
    return index >= 0 && index < languages_.size() ? languages_[index] : QString();
}

// The caller holds the state lock. Emptying the current name is what makes takeLanguage load a
// file again after a change of folder, even when the language keeps its name.
void TLangCore::scanFolder() {
    languages_.clear();
    currentLang_.clear();
    // QDir takes an empty path as the working folder, so without this return an empty folder
    // setting would list the files there.
    if (folder_.isEmpty()) {
        return;
    }
    // Sorted by name, as the desktops these files come from list them, so
    // "the first language found" is the same on every file system.
    const QDir dir(existingFolder(folder_));
    const QStringList files =
        dir.entryList({QString::fromLatin1(kLanguagePattern)},
                      QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Cuts at the last dot only: "Pt.Brazil.lng" is listed as "Pt.Brazil".
        languages_ << file.left(file.lastIndexOf(u'.'));
    }
}

void TLangCore::SetLangsDir(const QString& folder) {
    QString remembered;
    {
        std::lock_guard state(stateLock_);
        // Must be read before scanFolder, which clears it.
        remembered = currentLang_;
        if (folder.isEmpty()) {
            folder_.clear();
        } else {
            const QString withSeparator = folder.endsWith(u'/') ? folder : folder + u'/';
            if (withSeparator.compare(folder_, Qt::CaseInsensitive) == 0) {
                return;
            }
            folder_ = withSeparator;
        }
        scanFolder();
    }
    QString chosen;
    {
        std::lock_guard state(stateLock_);
        // A file named just ".lng" is listed under the empty name, so an empty remembered name
        // could be found in the list; the second test sends that case on to the first language.
        if (languages_.contains(remembered, Qt::CaseInsensitive) && !remembered.isEmpty()) {
            chosen = remembered;
        } else if (!languages_.isEmpty()) {
            chosen = languages_.first();
        } else {
            // With no language to take, the old file is dropped and no translation pass runs, so
            // forms keep the texts they show.
            file_.reset();
            return;
        }
    }
    // Called with the state lock released, because SetCurrentLang goes on to take the managers
    // lock, which has to come first.
    SetCurrentLang(chosen);
}

bool TLangCore::takeLanguage(const QString& name) {
    if (name == currentLang_) {
        return false;
    }
    if (!name.isEmpty() && !languages_.contains(name, Qt::CaseInsensitive)) {
        return false;
    }
    currentLang_ = name;
    file_.reset();
    if (!name.isEmpty()) {
        const QString path = store::findIgnoringCase(existingFolder(folder_),
                                                     name + QLatin1String(kLanguageExtension));
        // Anything at the name is read, so that a FIFO or a device is refused
        // out loud rather than taken for a missing file.
        if (QFileInfo::exists(path)) {
            try {
                file_ = std::make_unique<TLangIniFile>(path, codec_);
            } catch (const store::RefusedSmallFile&) {
                // No language rather than one without its file, so that taking
                // the same name again tries the file again.
                currentLang_.clear();
                throw;
            }
        }
    }
    return true;
}

void TLangCore::SetCurrentLang(const QString& name) {
    bool changed = false;
    {
        std::lock_guard state(stateLock_);
        changed = takeLanguage(name);
    }
    if (changed) {
        translateAllManagers();
    }
}

void TLangCore::translateAllManagers() {
    std::lock_guard managers(managersLock_);
    // By index: a handler may register or unregister a manager meanwhile.
    for (std::size_t i = 0; i < managers_.size(); ++i) {
        managers_[i]->TranslateAll();
    }
}

// Decodes one byte by the code page set last, with the state lock held by the caller. A byte that
// decodes to nothing becomes the character whose number is the code itself.
QChar TLangCore::characterOfCode(unsigned char code) const {
    const char byte = static_cast<char>(code);
    const QString text = codec_.decode(std::string_view(&byte, 1));
    return text.isEmpty() ? QChar(code) : text.front();
}

void TLangCore::TranslateForm(PropertyTarget& form) {
    TranslateFormPart(form, QString());
}

void TLangCore::TranslateFormPart(PropertyTarget& form, const QString& pathStart) {
    std::lock_guard state(stateLock_);
    if (!file_) {
        return;
    }
    const QString section = form.formClassName();
    if (section.isEmpty() || !file_->SectionExists(section)) {
        return;
    }
    const CharacterOfCode decode = [this](unsigned char code) { return characterOfCode(code); };
    for (const QString& key : file_->ReadSection(section)) {
        if (!key.startsWith(pathStart, Qt::CaseInsensitive)) {
            continue;
        }
        try {
            applyPropertyPath(form, key, file_->ReadString(section, key), decode);
        } catch (const std::exception&) {
            // A value its property refuses leaves that property as it was;
            // the other keys still apply.
        }
    }
}

QString TLangCore::LookupResourceString(quintptr identifier, const QString& builtInText) const {
    if (identifier > kHighestResourceNumber) {
        return builtInText;
    }
    {
        std::lock_guard state(stateLock_);
        if (file_) {
            const QString section = QString::fromLatin1(kResourceStringsSection);
            const QString number = QString::number(identifier);
            for (const QString& key : file_->ReadSection(section)) {
                const qsizetype underscore = key.indexOf(u'_');
                // The number is the part of the key before its first underscore: "100_Ok" and
                // "100" both answer for 100. The comparison is by text, so "0100" does not.
                const QString keyNumber = (underscore < 0 ? key : key.left(underscore)).trimmed();
                if (keyNumber == number) {
                    return decodeValueNotation(
                        file_->ReadString(section, key),
                        [this](unsigned char code) { return characterOfCode(code); });
                }
            }
        }
    }
    // The limit of 1024 characters applies to this fallback only; translated texts, and built-in
    // texts returned above for high identifiers, are not cut.
    return builtInText.left(kBuiltInTextLimit);
}

QString TLangCore::LookupProgramText(const QString& name) const {
    std::lock_guard state(stateLock_);
    if (!file_) {
        return QString();
    }
    const QString value =
        file_->ReadString(QString::fromLatin1(kResourceStringsSection), name, QString());
    if (value.isNull()) {
        return QString();
    }
    return decodeValueNotation(value, [this](unsigned char code) { return characterOfCode(code); });
}

bool TLangCore::TranslateResourceStrings() const {
    return resourceStringHook_;
}

void TLangCore::SetTranslateResourceStrings(bool on) {
    resourceStringHook_ = on;
}

void TLangCore::RegisterManager(TLangManager& manager) {
    std::lock_guard managers(managersLock_);
    // A manager registered twice is kept once, so one pass translates it once. The list holds
    // plain pointers, so a manager has to unregister before it is destroyed.
    if (std::find(managers_.begin(), managers_.end(), &manager) == managers_.end()) {
        managers_.push_back(&manager);
    }
}

void TLangCore::UnregisterManager(TLangManager& manager) {
    std::lock_guard managers(managersLock_);
    std::erase(managers_, &manager);
}

void TLangCore::SetCodePage(const QString& codePage) {
    // Built before the lock is taken, so if construction throws, codec_ stays as it was. Text of a
    // file already loaded keeps its old decoding, while characterOfCode uses the new codec at
    // once.
    store::TextCodec codec(codePage);
    std::lock_guard state(stateLock_);
    codec_ = std::move(codec);
}

QString LoadResString(quintptr identifier, const QString& builtInText) {
    TLangCore* core = TLangCore::GetLangCore();
    // The switch is tested here and not in LookupResourceString, which consults the file even when
    // it is off.
    if (core == nullptr || !core->TranslateResourceStrings()) {
        return builtInText;
    }
    return core->LookupResourceString(identifier, builtInText);
}

}  // namespace quorvel::translation
