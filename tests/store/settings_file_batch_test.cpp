#include "store/settings_file.h"

#include "test_folder.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_size_limit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

using quorvel::test::failureOf;
using quorvel::test::FileSizeLimit;

namespace quorvel::store {
namespace {

using testing::TestFolder;

// One change of the settings, applied to an object.
struct Change {
    const char* section;
    const char* key;  // nullptr: erase the section
    const char* value;
};

void apply(SettingsFile& settings, const Change& change) {
    if (change.key == nullptr) {
        settings.eraseSection(change.section);
    } else {
        settings.writeString(change.section, change.key, change.value);
    }
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

// A batch must leave the very bytes that the same writes leave one at a time,
// and read back, before and after its commit, what a fresh reader of those
// bytes reads.
TEST(SettingsBatch, LeavesTheBytesOfTheSameWritesMadeOneAtATime) {
    struct Case {
        const char* name;
        QByteArray before;
        std::vector<Change> changes;
        std::vector<std::pair<const char*, const char*>> probes;  // section, key
    };
    const Case cases[] = {
        {"a [Colors] section rebuilt",
         "[Settings]\r\nIDFlag=m\r\n[Colors]\r\nOpen=clRed\r\nStale=clGray\r\n\r\n[Position]\r\n"
         "Top=1\r\n",
         {{"Settings", "IDFlag", "bug"},
          {"Colors", nullptr, nullptr},
          {"Colors", "Open", "clLime"},
          {"Colors", "open", "clBlue"},
          {"Colors", "Closed", "$00FFE0B0"}},
         {{"Colors", "OPEN"}, {"Colors", "Stale"}, {"Colors", "Closed"}, {"Settings", "IDFlag"}}},
        {"keys added before the blank lines that end a section, then in place",
         "; note\n[Position]\nTop=5\n\n\n[SavedSession]\nProductID=2",
         {{"Position", "Left", "7"},
          {"Position", "Height", "700"},
          {"SavedSession", "FilterString", "x"},
          {"Position", "LEFT", "8"},
          {"SavedSession", "ProductID", "-1"}},
         {{"Position", "left"}, {"Position", "Height"}, {"SavedSession", "ProductID"}}},
        {"sections added to a file without a final line end, with a byte order mark",
         "\xEF\xBB\xBF[Settings]\rIDFlag=m",
         {{"Position", "Top", "3"}, {"Colors", "New", "clRed"}, {"Position", "Top", "4"}},
         {{"Settings", "IDFlag"}, {"Position", "Top"}, {"Colors", "New"}}},
        {"names that do not read back as written",
         "[Colors]\nOpen=clRed\n",
         {{"a=b", "k", "1"},
          {"x]y", "k", "2"},
          {"Colors", "a=b", "3"},
          {"Colors", "", "4"},
          {"Colors", "line\nbreak", "v\r\n[Settings]"},
          {"Colors", "[Blocked]", "clNavy"}},
         {{"a", "k"},
          {"a=b", "k"},
          {"x", "k"},
          {"Colors", "a"},
          {"Colors", "line break"},
          {"Colors", "[Blocked]"}}},
        {"two sections of one name: the first counts, erasing takes both",
         "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nother=4\n",
         {{"A", "other", "5"},
          {"A", "k", "6"},
          {"B", nullptr, nullptr},
          {"A", nullptr, nullptr},
          {"A", "k", "7"}},
         {{"A", "k"}, {"A", "other"}, {"B", "k"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder oneByOne;
        oneByOne.write("Quorvel.ini", c.before);
        SettingsFile single(oneByOne.path("Quorvel.ini"));
        for (const Change& change : c.changes) {
            apply(single, change);
        }

        TestFolder batched;
        batched.write("Quorvel.ini", c.before);
        SettingsFile settings(batched.path("Quorvel.ini"));
        const ino_t before = inodeOf(settings.path());
        SettingsFile::Batch batch(settings);
        for (const Change& change : c.changes) {
            apply(settings, change);
        }
        const SettingsFile reader(oneByOne.path("Quorvel.ini"));
        for (const auto& [section, key] : c.probes) {
            EXPECT_EQ(settings.readString(section, key, "<absent>"),
                      reader.readString(section, key, "<absent>"))
                << "in the batch: [" << section << "] " << key;
        }
        EXPECT_EQ(batched.read("Quorvel.ini"), c.before) << "nothing written before the commit";
        EXPECT_EQ(inodeOf(settings.path()), before);

        batch.commit();
        EXPECT_EQ(batched.read("Quorvel.ini"), oneByOne.read("Quorvel.ini"));
        for (const auto& [section, key] : c.probes) {
            EXPECT_EQ(SettingsFile(settings.path()).readString(section, key, "<absent>"),
                      reader.readString(section, key, "<absent>"))
                << "after the commit: [" << section << "] " << key;
        }
    }
}

TEST(SettingsBatch, ManyWritesReplaceTheFileOnce) {
    TestFolder folder;
    SettingsFile settings(folder.path("Quorvel.ini"));
    settings.writeString("Colors", "Old", "clRed");
    const ino_t before = inodeOf(settings.path());
    {
        SettingsFile::Batch batch(settings);
        settings.eraseSection("Colors");
        for (int i = 0; i < 2000; ++i) {
            settings.writeString("Colors", "Status " + QString::number(i), "clLime");
            EXPECT_EQ(inodeOf(settings.path()), before);
        }
        batch.commit();
    }
    EXPECT_NE(inodeOf(settings.path()), before);
    const SettingsFile reader(settings.path());
    EXPECT_EQ(reader.readString("Colors", "status 1999", ""), "clLime");
    EXPECT_FALSE(reader.keyExists("Colors", "Old"));
    EXPECT_EQ(folder.entries(), QStringList{"Quorvel.ini"});
}

TEST(SettingsBatch, WhatIsNotCommittedIsDroppedAndTheOldFileStaysWhole) {
    const QByteArray old = "[Settings]\nIDFlag=m\n[Colors]\nOpen=clRed\nClosed=clGray\n";
    struct Case {
        const char* name;
        std::function<void(SettingsFile::Batch&)> end;
        const char* failure;  // "" when the batch ends without one
    };
    const Case cases[] = {
        {"ended without commit", [](SettingsFile::Batch&) {}, ""},
        {"commit on a full disk",
         [](SettingsFile::Batch& batch) {
             const FileSizeLimit limit(40);
             batch.commit();
         },
         "Exception: Unable to write to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        folder.write("Quorvel.ini", old);
        SettingsFile settings(folder.path("Quorvel.ini"));
        std::string failure;
        {
            SettingsFile::Batch batch(settings);
            settings.eraseSection("Colors");
            settings.writeString("Colors", "New", "clLime");
            settings.writeString("Settings", "IDFlag", QString(200, u'x'));
            failure = failureOf([&] { c.end(batch); });
        }
        EXPECT_EQ(failure, c.failure[0] ? c.failure + settings.path().toStdString() : "");
        EXPECT_EQ(folder.read("Quorvel.ini"), old);
        EXPECT_EQ(folder.entries(), QStringList{"Quorvel.ini"});
        EXPECT_EQ(settings.readString("Colors", "Open", ""), "clRed");
        EXPECT_FALSE(settings.keyExists("Colors", "New"));
        EXPECT_EQ(settings.readString("Settings", "IDFlag", ""), "m");

        // The object goes on: a later write starts from the file, not from
        // the dropped copy.
        settings.writeString("Settings", "IDFlag", "q");
        EXPECT_EQ(folder.read("Quorvel.ini"),
                  "[Settings]\nIDFlag=q\n[Colors]\nOpen=clRed\nClosed=clGray\n");
    }
}

TEST(SettingsBatch, AnInnerBatchJoinsTheOuterOne) {
    TestFolder folder;
    SettingsFile settings(folder.path("Quorvel.ini"));
    SettingsFile::Batch outer(settings);
    settings.writeString("Position", "Top", "1");
    {
        SettingsFile::Batch inner(settings);
        settings.writeString("Position", "Left", "2");
        inner.commit();
    }
    EXPECT_FALSE(QFile::exists(settings.path()));
    EXPECT_EQ(settings.readString("Position", "Left", ""), "2");
    outer.commit();
    EXPECT_EQ(folder.read("Quorvel.ini"), "[Position]\nTop=1\nLeft=2\n");
}

TEST(SettingsBatch, ABatchWithoutWritesLeavesTheFileAlone) {
    TestFolder folder;
    folder.write("Quorvel.ini", "[Colors]\nOpen=clRed\n");
    SettingsFile settings(folder.path("Quorvel.ini"));
    const ino_t before = inodeOf(settings.path());
    SettingsFile::Batch batch(settings);
    settings.eraseSection("Position");  // absent: no change
    batch.commit();
    EXPECT_EQ(inodeOf(settings.path()), before);
}

}  // namespace
}  // namespace quorvel::store
