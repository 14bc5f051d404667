#include "editors/kept_list.h"

#include "engine/errors.h"
#include "store/list_file.h"
#include "store/program_folder.h"

#include <QComboBox>

#include <exception>

namespace quorvel::editors {

bool containsIgnoringCase(const QStringList& list, const QString& text) {
    return list.contains(text, Qt::CaseInsensitive);
}

void replaceItemsKeepingText(QComboBox& box, const QStringList& items) {
    const QString text = box.currentText();
    // Clearing an editable box also wipes its text, and filling an empty one selects the first
    // item. Hence the text is saved first, the selection dropped and the text put back last.
    box.clear();
    box.addItems(items);
    box.setCurrentIndex(-1);
    box.setEditText(text);
}

KeptList::KeptList(QString fileName, QComboBox& box) : fileName_(std::move(fileName)), box_(box) {}

QString KeptList::path(const QString& programFolder) const {
    return store::findIgnoringCase(programFolder, fileName_);
}

void KeptList::reload(const QString& programFolder, const store::TextCodec& codec) {
    // Until a read succeeds, the kept list may hold less than the file.
    fileUnread_ = true;
    std::optional<QStringList> lines = store::readListFile(path(programFolder), codec);
    fileUnread_ = false;
    if (!lines) {
        return;
    }
    entries_ = std::move(*lines);
    replaceItemsKeepingText(box_, entries_);
}

void KeptList::learn(const QString& programFolder, const store::TextCodec& codec) {
    const QString text = box_.currentText();
    if (fileUnread_ || text.isEmpty() || containsIgnoringCase(entries_, text)) {
        return;
    }
    entries_.append(text);
    box_.addItem(text);
    const QString file = path(programFolder);
    try {
        store::writeListFile(file, entries_, codec);
    } catch (const std::exception&) {
        // Taken back, so that the next OK finds the value new and writes again.
        entries_.removeLast();
        box_.removeItem(box_.count() - 1);
        box_.setEditText(text);
        throw Exception("Cannot create file " + file.toStdString());
    }
}

}  // namespace quorvel::editors
