#include "store/text_codec.h"

#include "engine/code_page.h"

#include <QHash>

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace quorvel::store {

namespace {

constexpr char kUnencodable = '?';

bool isAscii(std::string_view bytes) {
    for (const char c : bytes) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them pass
        // as ASCII.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct TextCodec::Tables {
    QString codePage;
    // The one conversion of the program, the tool and the export writers
    // (engine/code_page.h); it keeps iconv state, so it is guarded.
    std::unique_ptr<engine::CodePage> page;
    // Mutable because codecs hold the tables as const, yet converting must lock.
    mutable std::mutex mutex;
    // One byte per character: the code page's tables again, as UTF-16 the
    // grids can read without a lookup or a conversion through UTF-8.
    bool singleByte = false;
    // Stays false for multi-byte pages, whose text therefore takes the converting path even when
    // it is pure ASCII.
    bool asciiCompatible = false;
    std::array<char16_t, 256> decodeTable{};
    std::array<int, 256> encodeLatin1{};  // for U+0000..U+00FF, -1 when none
    QHash<char16_t, char> encodeOther;

    explicit Tables(const QString& name)
        : codePage(name), page(std::make_unique<engine::CodePage>(name.toStdString())) {
        // 0 is a valid byte, so "none" needs a value outside 0 to 255.
        encodeLatin1.fill(-1);
        if (!page->singleByte()) {
            return;
        }
        singleByte = true;
        asciiCompatible = page->asciiCompatible();
        for (int b = 0; b < 256; ++b) {
            decodeTable[static_cast<size_t>(b)] =
                static_cast<char16_t>(page->characterOf(static_cast<unsigned char>(b)));
        }
        for (char32_t c = 0; c < 256; ++c) {
            if (const auto byte = page->byteOf(c)) {
                encodeLatin1[c] = *byte;
            }
        }
        // Only characters that some byte decodes to can be encoded, so walking decodeTable finds
        // the rest. In CP1252, byte 0x80 is U+20AC and goes here, while U+00E9 is already in
        // encodeLatin1.
        for (const char16_t c : decodeTable) {
            if (c >= 256) {
                encodeOther.insert(c, static_cast<char>(*page->byteOf(c)));
            }
        }
    }

    QString decodeMultiByte(std::string_view bytes) const {
        std::lock_guard lock(mutex);
        return QString::fromStdString(page->toUtf8(bytes));
    }

    QByteArray encodeMultiByte(QStringView text) const {
        const QByteArray utf8 = text.toUtf8();
        std::lock_guard lock(mutex);
        const std::string bytes = page->fromUtf8(
            std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), kUnencodable);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
};

TextCodec::TextCodec(const QString& codePage) {
    // Building the tables asks iconv 256 times: share them between codecs of the
    // same code page for the whole run.
    static std::mutex cacheMutex;
    static QHash<QString, std::shared_ptr<const Tables>> cache;
    const QString key = codePage.trimmed().toUpper();
    // Held while the tables are built, so threads asking for the same page build them once. If
    // building throws, nothing is inserted and a later codec tries again.
    std::lock_guard lock(cacheMutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.insert(key, std::make_shared<const Tables>(codePage.trimmed()));
    }
    tables_ = *it;
}

const QString& TextCodec::codePage() const {
    return tables_->codePage;
}

bool TextCodec::holdsAscii() const {
    return tables_->page->holdsAscii();
}

QString TextCodec::decode(std::string_view bytes) const {
    const Tables& t = *tables_;
    if (t.asciiCompatible && isAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    if (!t.singleByte) {
        return t.decodeMultiByte(bytes);
    }
    // Left uninitialized because the loop fills each place: one byte gives exactly one UTF-16
    // unit.
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char c : bytes) {
        *out++ = QChar(t.decodeTable[static_cast<unsigned char>(c)]);
    }
    return result;
}

QByteArray TextCodec::encode(QStringView text) const {
    const Tables& t = *tables_;
    if (!t.singleByte) {
        return t.encodeMultiByte(text);
    }
    // One unit gives at most one byte, so the text's length is enough room. "A" followed by a
    // surrogate pair has 3 units but writes the 2 bytes "A?", hence the truncate() at the end.
    QByteArray result(text.size(), Qt::Uninitialized);
    char* out = result.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int byte = -1;
        if (c < 256) {
            byte = t.encodeLatin1[c];
        } else if (const auto it = t.encodeOther.constFind(c); it != t.encodeOther.cend()) {
            // Without the cast, a stored byte such as 0x80 could turn negative where char is
            // signed and be taken for "none".
            byte = static_cast<unsigned char>(*it);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            ++i;  // one character outside the code page, one "?"
        }
        out[written++] = byte < 0 ? kUnencodable : static_cast<char>(byte);
    }
    result.truncate(written);
    return result;
}

}  // namespace quorvel::store
