#include "store/text_lookup.h"

#include <atomic>

namespace quorvel::store {

namespace {

// Read from any thread, set at the core's creation and destruction.
std::atomic<ProgramTextSource> installedSource{nullptr};

}  // namespace

QString shownText(const ProgramText& text) {
    const ProgramTextSource source = installedSource.load();
    if (source != nullptr) {
        QString given = source(QString::fromLatin1(text.name));
        // An empty text would leave a button or a box without its words;
        // a language that gives none keeps the English one.
        if (!given.isEmpty()) {
            return given;
        }
    }
    return QString::fromUtf8(text.english);
}

void setProgramTextSource(ProgramTextSource source) {
    installedSource.store(source);
}

}  // namespace quorvel::store
