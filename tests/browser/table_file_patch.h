#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace quorvel::browser::testing {

// Overwrites `bytes` at `offset` of record `recno` of a table file, straight
// in the file: the header's record offset and length tell where it is.
inline void patchRecord(const QString& path, std::uint32_t recno, int offset,
                        const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(12);
    ASSERT_EQ(header.size(), 12);
    const auto word = [&](int at) {
        return static_cast<unsigned char>(header[at]) |
               (static_cast<unsigned char>(header[at + 1]) << 8);
    };
    ASSERT_TRUE(file.seek(word(8) + static_cast<qint64>(recno - 1) * word(10) + offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace quorvel::browser::testing
