#include "store/text_codec.h"

#include "engine/errors.h"
#include "store/code_page_policy.h"

#include <QHash>

#include <iconv.h>
#include <array>
#include <cerrno>
#include <mutex>
#include <optional>

namespace quorvel::store {

namespace {

// QString holds UTF-16 in the machine's byte order.
constexpr const char* kUnicode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;
constexpr char kUnencodable = '?';
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

class Descriptor {
  public:
    Descriptor(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Descriptor() {
        if (valid()) {
            ::iconv_close(cd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    bool valid() const { return cd_ != kNoDescriptor; }
    iconv_t get() const { return cd_; }
    void reset() const { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t cd_;
};

bool isAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

struct TextCodec::Tables {
    QString codePage;
    bool singleByte = false;
    bool asciiCompatible = false;
    // One byte per character: byte -> character, and character -> byte.
    std::array<char16_t, 256> decodeTable{};
    std::array<int, 256> encodeLatin1{};  // for U+0000..U+00FF, -1 when none
    QHash<char16_t, char> encodeOther;

    // Several bytes per character.
    std::unique_ptr<Descriptor> toUnicode;
    std::unique_ptr<Descriptor> fromUnicode;
    mutable std::mutex mutex;

    explicit Tables(const QString& name) : codePage(name) {
        const QByteArray iconvName = name.toLatin1();
        toUnicode = std::make_unique<Descriptor>(kUnicode, iconvName.constData());
        fromUnicode = std::make_unique<Descriptor>(iconvName.constData(), kUnicode);
        if (name.isEmpty() || !toUnicode->valid() || !fromUnicode->valid()) {
            throw Exception("Unknown code page \"" + name.toStdString() +
                            "\": iconv cannot convert it");
        }
        buildSingleByteTables();
    }

    // The shared policy's tables (store/code_page_policy.h), copied into
    // arrays the grids can read without a lookup.
    void buildSingleByteTables() {
        encodeLatin1.fill(-1);
        const std::optional<SingleByteCodePage> page =
            SingleByteCodePage::load(codePage.toStdString());
        if (!page) {
            return;
        }
        singleByte = true;
        asciiCompatible = page->asciiCompatible();
        for (int b = 0; b < 256; ++b) {
            decodeTable[static_cast<size_t>(b)] =
                static_cast<char16_t>(page->decode(static_cast<unsigned char>(b)));
        }
        for (char32_t c = 0; c < 256; ++c) {
            if (const auto byte = page->encode(c)) {
                encodeLatin1[c] = *byte;
            }
        }
        for (const char16_t c : decodeTable) {
            if (c >= 256) {
                encodeOther.insert(c, static_cast<char>(*page->encode(c)));
            }
        }
    }

    QString decodeMultiByte(std::string_view bytes) const {
        std::lock_guard lock(mutex);
        toUnicode->reset();
        QString result;
        result.reserve(static_cast<qsizetype>(bytes.size()));
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char16_t chunk[256];
        while (inLeft > 0) {
            char* out = reinterpret_cast<char*>(chunk);
            size_t outLeft = sizeof(chunk);
            const size_t r = ::iconv(toUnicode->get(), &in, &inLeft, &out, &outLeft);
            const int error = errno;
            result.append(reinterpret_cast<const QChar*>(chunk),
                          static_cast<qsizetype>((sizeof(chunk) - outLeft) / sizeof(char16_t)));
            if (r != static_cast<size_t>(-1) || error == E2BIG) {
                continue;
            }
            if (error == EINVAL) {
                result.append(QChar(kReplacement));
                break;
            }
            result.append(QChar(kReplacement));
            ++in;
            --inLeft;
            toUnicode->reset();
        }
        return result;
    }

    QByteArray encodeMultiByte(QStringView text) const {
        std::lock_guard lock(mutex);
        fromUnicode->reset();
        QByteArray result;
        result.reserve(text.size());
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
        size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
        char chunk[512];
        while (inLeft > 0) {
            char* out = chunk;
            size_t outLeft = sizeof(chunk);
            const size_t r = ::iconv(fromUnicode->get(), &in, &inLeft, &out, &outLeft);
            const int error = errno;
            result.append(chunk, static_cast<qsizetype>(sizeof(chunk) - outLeft));
            if (r != static_cast<size_t>(-1) || error == E2BIG) {
                continue;
            }
            // A character the code page cannot hold, or half of a pair.
            const char16_t unit = *reinterpret_cast<const char16_t*>(in);
            const size_t skip =
                QChar::isHighSurrogate(unit) && inLeft >= 2 * sizeof(char16_t) ? 2 : 1;
            result.append(kUnencodable);
            in += skip * sizeof(char16_t);
            inLeft -= skip * sizeof(char16_t);
            fromUnicode->reset();
        }
        // Close a shifted state (stateful code pages end in their initial state).
        char* out = chunk;
        size_t outLeft = sizeof(chunk);
        ::iconv(fromUnicode->get(), nullptr, nullptr, &out, &outLeft);
        result.append(chunk, static_cast<qsizetype>(sizeof(chunk) - outLeft));
        return result;
    }
};

TextCodec::TextCodec(const QString& codePage) {
    // Building the tables asks iconv 256 times: share them between codecs of the
    // same code page for the whole run.
    static std::mutex cacheMutex;
    static QHash<QString, std::shared_ptr<const Tables>> cache;
    const QString key = codePage.trimmed().toUpper();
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

QString TextCodec::decode(std::string_view bytes) const {
    const Tables& t = *tables_;
    if (t.asciiCompatible && isAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    if (!t.singleByte) {
        return t.decodeMultiByte(bytes);
    }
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
    QByteArray result(text.size(), Qt::Uninitialized);
    char* out = result.data();
    qsizetype written = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int byte = -1;
        if (c < 256) {
            byte = t.encodeLatin1[c];
        } else if (const auto it = t.encodeOther.constFind(c); it != t.encodeOther.cend()) {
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
