/*
 * Gives a test real files to work on: path() builds the names that write() and read() open, under
 * one temporary folder that lives as long as the object.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::store::testing {

// A fresh temporary folder per test, removed with everything in it afterwards.
class TestFolder {
  public:
    TestFolder() { EXPECT_TRUE(dir_.isValid()); }

    QString path(const QString& name = {}) const {
        // Without a name the result ends in a slash, so a file name can be appended to it.
        return name.isEmpty() ? dir_.path() + u'/' : dir_.path() + u'/' + name;
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace quorvel::store::testing
