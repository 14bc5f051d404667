/*
 * Converts between a list file's bytes and its entries. Lines are split on the raw bytes before
 * decoding, and writing encodes each entry and hands the whole content over in one call.
 */
#include "store/list_file.h"

#include "engine/errors.h"
#include "store/atomic_file.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel::store {

std::optional<QStringList> readListFile(const QString& path, const TextCodec& codec) {
    const QFileInfo info(path);
    // A folder of that name counts as a missing file.
    if (!info.exists() || info.isDir()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception("Unable to read " + path.toStdString());
    }
    const QByteArray bytes = file.readAll();
    // readAll has no way to report a failure itself, so a partly read file shows only here.
    if (file.error() != QFileDevice::NoError) {
        throw Exception("Unable to read " + path.toStdString());
    }

    QStringList entries;
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        entries.append(codec.decode(
            std::string_view(bytes.constData() + start, static_cast<size_t>(end - start))));
        // CR LF counts as one terminator: "a", CR LF, CR LF, "b" gives "a", a blank entry and "b".
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
    return entries;
}

void writeListFile(const QString& path, const QStringList& entries, const TextCodec& codec) {
    QByteArray bytes;
    for (QString entry : entries) {
        entry.replace(u'\r', u' ');
        entry.replace(u'\n', u' ');
        bytes += codec.encode(entry);
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
}

}  // namespace quorvel::store
