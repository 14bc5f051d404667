#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

namespace quorvel::store {

// Converts between the 8-bit text of tables, list files and language files and
// Unicode, through iconv, for one code page (an iconv name such as "CP1252").
//
// The grids decode every shown cell, so a code page of one byte per character
// is turned into lookup tables once, and pure ASCII text is copied directly.
// A byte the code page leaves undefined decodes to the character of the same
// number and encodes back to that byte, so such bytes survive a trip through an
// editor; a character the code page cannot hold encodes as "?". Other code pages
// (several bytes per character) go through iconv on every call, with a text cut
// in the middle of a character decoding to U+FFFD for the broken tail.
//
// Copies share the tables; a code page of several bytes per character guards its
// iconv state, so one codec may be used from several threads.
class TextCodec {
  public:
    static constexpr char kDefaultCodePage[] = "CP1252";

    // Throws quorvel::Exception when iconv does not know the code page.
    explicit TextCodec(const QString& codePage = QString::fromLatin1(kDefaultCodePage));

    const QString& codePage() const;

    QString decode(std::string_view bytes) const;
    QString decode(const QByteArray& bytes) const {
        return decode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    QByteArray encode(QStringView text) const;

  private:
    struct Tables;
    std::shared_ptr<const Tables> tables_;
};

}  // namespace quorvel::store
