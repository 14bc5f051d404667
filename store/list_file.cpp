#include "store/list_file.h"

#include "store/atomic_file.h"
#include "store/bounded_file.h"

namespace quorvel::store {

std::optional<QStringList> readListFile(const QString& path, const TextCodec& codec) {
    const std::optional<QByteArray> read = readSmallFile(path);
    if (!read) {
        return std::nullopt;
    }
    const QByteArray& bytes = *read;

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
