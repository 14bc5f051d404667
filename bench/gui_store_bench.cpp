// Times the store's per-cell work of the grids: a status colour read from the
// settings file (one read per painted cell) and the decoding of a cell's 8-bit
// text, against the cost of a bare stat() of the settings file and a plain Latin-1
// copy. Prints each figure and its ratio to its baseline.

#include "store/colour_text.h"
#include "store/settings_file.h"
#include "store/text_codec.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string_view>

using namespace quorvel::store;
using Clock = std::chrono::steady_clock;

namespace {

// Calls work(i) with i from 0 to calls - 1 and divides the whole elapsed time by calls, so the
// loop and the call itself count in the figure. With 200000 calls, 0.1 s in all gives 500 ns per
// call. calls must be above zero.
template <typename Work>
double nanosecondsPerCall(int calls, Work work) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) {
        work(i);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

// Results are summed and printed so that no work is optimised away.
std::size_t sink = 0;

}  // namespace

int main() {
    QTemporaryDir folder;
    // The folder and the file in it are deleted when folder goes out of scope, so it is declared
    // before the settings that read from it.
    const QString path = folder.path() + "/Quorvel.ini";
    {
        // A settings file of realistic size: every section and 40 statuses.
        QByteArray contents =
            "[Settings]\nIDFlag=m\nClosed=Closed\n[Position]\nTop=10\nLeft=10\n"
            "[Database]\nLastUsed=Maindb.dbf\n[SavedSession]\nFilterString=\n[Colors]\n";
        // The sum stays six hex digits long, so the fixed "$00" prefix gives eight digits: i = 0
        // writes $00102030 and i = 39 writes $00102057.
        for (int i = 0; i < 40; ++i) {
            contents += "Status " + QByteArray::number(i) + "=$00" +
                        QByteArray::number(0x102030 + i, 16).toUpper() + "\n";
        }
        // The inner block ends the file's life here, which flushes and closes it before the
        // settings are first read.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }
    SettingsFile settings(path);
    const QStringList statuses = [] {
        QStringList list;
        for (int i = 0; i < 40; ++i) {
            // Upper case against "Status" in the file, so a lookup finds its colour only by
            // ignoring case.
            list << "STATUS " + QString::number(i);
        }
        return list;
    }();
    const QPalette palette;
    const int calls = 200000;

    // Encoded once outside the loop, so that the baseline holds the system call alone.
    const QByteArray name = QFile::encodeName(path);
    const double statOnly = nanosecondsPerCall(calls, [&](int) {
        struct stat st {};
        sink += static_cast<std::size_t>(::stat(name.constData(), &st));
    });
    // The index wraps over the 40 names, so each one is read 5000 times.
    const double colourRead = nanosecondsPerCall(calls, [&](int i) {
        const QString text =
            settings.readString("Colors", statuses[i % statuses.size()], "clSilver");
        sink += static_cast<std::size_t>(qColorFromValue(colourFromText(text), palette).red());
    });
    const double readOnly = nanosecondsPerCall(calls, [&](int i) {
        sink += static_cast<std::size_t>(
            settings.readString("Colors", statuses[i % statuses.size()], "clSilver").size());
    });
    // Odd calls convert a hex value and even calls a colour name, so the figure averages the two
    // forms. No settings are read.
    const double conversionOnly = nanosecondsPerCall(calls, [&](int i) {
        const QString text = i % 2 ? QStringLiteral("$00102030") : QStringLiteral("clSilver");
        sink += static_cast<std::size_t>(qColorFromValue(colourFromText(text), palette).red());
    });
    std::printf("of which the settings read %.0f ns, the colour conversion %.0f ns\n", readOnly,
                conversionOnly);
    std::printf("status colour read per cell: %.0f ns (bare stat %.0f ns, ratio %.1f)\n",
                colourRead, statOnly, colourRead / statOnly);

    const QByteArray ascii(80, 'a');
    QByteArray accented(80, 'a');
    // Sets bytes 0, 8, up to 72, so 10 of the 80 are accented. 0xE9 is the same letter in Latin-1
    // and CP1252.
    for (int i = 0; i < accented.size(); i += 8) {
        accented[i] = '\xE9';
    }
    const TextCodec codec;
    // Both decode ratios below divide by this one copy of the accented cell.
    const double latin1 = nanosecondsPerCall(calls, [&](int) {
        sink += static_cast<std::size_t>(QString::fromLatin1(accented).size());
    });
    const double decodeAscii = nanosecondsPerCall(
        calls, [&](int) { sink += static_cast<std::size_t>(codec.decode(ascii).size()); });
    const double decodeAccented = nanosecondsPerCall(
        calls, [&](int) { sink += static_cast<std::size_t>(codec.decode(accented).size()); });
    std::printf(
        "decode of an 80-byte CP1252 cell: ASCII %.0f ns, accented %.0f ns "
        "(Latin-1 copy %.0f ns, ratios %.1f and %.1f)\n",
        decodeAscii, decodeAccented, latin1, decodeAscii / latin1, decodeAccented / latin1);

    const TextCodec utf8(QStringLiteral("UTF-8"));
    // Each accented letter takes two bytes in UTF-8, so the same 80 characters become 90 bytes.
    const QByteArray utf8Bytes = QString::fromLatin1(accented).toUtf8();
    const double decodeUtf8 = nanosecondsPerCall(
        calls, [&](int) { sink += static_cast<std::size_t>(utf8.decode(utf8Bytes).size()); });
    std::printf("decode of the same cell in UTF-8 through iconv: %.0f ns\n", decodeUtf8);
    std::printf("(checksum %zu)\n", sink);
    return 0;
}
