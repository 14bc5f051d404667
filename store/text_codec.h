#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

namespace quorvel::store {

// Converts between the 8-bit text of tables, list files and language files and
// Unicode, through iconv, for one code page (an iconv name such as "CP1252").
//
// Bytes and characters that do not convert follow the one conversion the
// program shares with the command-line tool and the export writers
// (engine/code_page.h): an undefined byte reads as the character of the same
// number and goes back to that byte; a broken sequence of a multi-byte code
// page reads as U+FFFD. A character the code page cannot hold encodes as "?":
// an editor cannot refuse text half way through writing a record.
//
// The grids decode every shown cell, so a code page of one byte per character
// is turned into lookup tables once, and pure ASCII text is copied directly.
// Other code pages (several bytes per character) go through iconv on every
// call.
//
// Copies share the tables; a code page of several bytes per character guards its
// iconv state, so one codec may be used from several threads.
class TextCodec {
  public:
    static constexpr char kDefaultCodePage[] = "CP1252";

    // Throws quorvel::Exception when iconv does not know the code page.
    explicit TextCodec(const QString& codePage = QString::fromLatin1(kDefaultCodePage));

    const QString& codePage() const;
    // Whether the code page holds the printable ASCII characters, tab, CR and
    // LF as single bytes of their ASCII values (engine::CodePage::holdsAscii).
    bool holdsAscii() const;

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
